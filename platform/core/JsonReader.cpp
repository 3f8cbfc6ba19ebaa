/*
 * Checks type, size and range before handing a JSON value to a loader, and throws DataFileRefused
 * with the file and field path at the first mismatch. Named reads go through member, which insists
 * on an object and a present key, then through shared helpers that validate and convert. child and
 * element make readers for nested nodes and extend the path as they descend. The as... reads use
 * the same helpers on the current node with an empty key. Readers refer to the parsed document
 * without copying it, so it must outlive them.
 */
#include "platform/core/JsonReader.h"

#include <cmath>
#include <limits>

namespace skid {

namespace {

// Gives the JSON kind, not the value: 3 and 3.5 both read as "number", and a string's contents
// never enter the message.
std::string describe(const nlohmann::json& j) {
    return std::string(j.type_name());
}

[[noreturn]] void outOfRange(const JsonReader& at, std::string_view key, const ValueRange& range, double v) {
    at.fail(key, "must lie within " + range.text() + ", found " + ValueRange::number(v));
}

// Accepts whole and fractional numbers alike, and leaves the range to the caller, so that each
// caller can word its own refusal.
double finiteNumber(const nlohmann::json& j, const JsonReader& at, std::string_view key) {
    if (!j.is_number()) at.fail(key, "expected a number, found " + describe(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) at.fail(key, "must be a finite number");
    return v;
}

float rangedNumber(const nlohmann::json& j, const JsonReader& at, std::string_view key, const ValueRange& range) {
    const double v = finiteNumber(j, at, key);
    // Tested as a double, before narrowing, so a value just outside the range cannot round to a
    // float inside it and pass.
    if (!range.holds(v)) outOfRange(at, key, range, v);
    return static_cast<float>(v);
}

int rangedInteger(const nlohmann::json& j, const JsonReader& at, std::string_view key, const ValueRange& range) {
    // Goes by how the number was parsed, not by its value: 3 is accepted, while 3.0 is stored as
    // floating point and refused.
    if (!j.is_number_integer()) at.fail(key, "expected a whole number, found " + describe(j));
    // Unsigned values above the signed range read as their true size, never wrapped.
    const double v = j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>()) : static_cast<double>(j.get<int64_t>());
    // The int limits apply even when the caller's range is wider. Without them 3000000000 could
    // reach the cast below, which is undefined for a double that int cannot hold.
    if (!range.holds(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        outOfRange(at, key, range, v);
    return static_cast<int>(v);
}

// Shared by the vector reads; V needs only a default constructor and operator[] for N components.
// The length must match exactly, so a Vec3 refuses both two and four entries.
template <class V, int N>
V numbers(const nlohmann::json& j, const JsonReader& at, std::string_view key, const ValueRange& range) {
    if (!j.is_array() || j.size() != N) at.fail(key, "expected an array of " + std::to_string(N) + " numbers");
    V v;
    for (int i = 0; i < N; ++i) {
        const double x = finiteNumber(j[static_cast<size_t>(i)], at, key);
        // A bad component is reported under the array's own path, together with the offending
        // value but without its index.
        if (!range.holds(x)) at.fail(key, "every component must lie within " + range.text() + ", found " + ValueRange::number(x));
        v[i] = static_cast<float>(x);
    }
    return v;
}

} // namespace

// An empty key means this node itself. With path "track", the key "width" gives "track.width" and
// "[2]" gives "track[2]"; at the root there is no leading dot.
std::string JsonReader::fieldPath(std::string_view key) const {
    if (key.empty()) return path_;
    if (key.front() == '[') return path_ + std::string(key);
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Each refusal made by this reader ends here, so the error carries the file name and full path
// without the callers having to supply them.
void JsonReader::fail(std::string_view key, std::string reason) const {
    throw DataFileRefused(DataError{file_, fieldPath(key), std::move(reason)});
}

void JsonReader::failHere(std::string reason) const { fail({}, std::move(reason)); }

// An explicit null counts as absent: a required read then reports it as missing and an optional
// one takes its fallback. A node that is not an object has no members, so this answers false
// instead of throwing.
bool JsonReader::has(std::string_view key) const {
    return node_.is_object() && node_.contains(key) && !node_.at(std::string(key)).is_null();
}

const nlohmann::json& JsonReader::member(std::string_view key) const {
    // Checked first, because has is also false for a non-object and the message would then blame
    // the key instead of this node.
    if (!node_.is_object()) failHere("expected an object, found " + describe(node_));
    if (!has(key)) fail(key, "is missing");
    return node_.at(std::string(key));
}

// The new reader refers to the member inside the document; only the file name and the path are
// copied.
JsonReader JsonReader::child(std::string_view key) const { return JsonReader(member(key), file_, fieldPath(key)); }

size_t JsonReader::arraySize() const {
    if (!node_.is_array()) failHere("expected an array, found " + describe(node_));
    return node_.size();
}

// Loaders call this before looping over elements, so an oversized array is refused before any
// entry is read.
size_t JsonReader::size(size_t most) const {
    const size_t n = arraySize();
    if (n > most) failHere("has " + std::to_string(n) + " entries, at most " + std::to_string(most) + " are allowed");
    return n;
}

JsonReader JsonReader::element(size_t index) const {
    // arraySize refuses a non-array first, so the indexing below runs only on an array and within
    // its bounds.
    if (index >= arraySize()) failHere("has no element " + std::to_string(index));
    return JsonReader(node_[index], file_, path_ + "[" + std::to_string(index) + "]");
}

float JsonReader::number(std::string_view key, const ValueRange& range) const {
    return rangedNumber(member(key), *this, key, range);
}

int JsonReader::integer(std::string_view key, const ValueRange& range) const {
    return rangedInteger(member(key), *this, key, range);
}

bool JsonReader::boolean(std::string_view key) const {
    const auto& j = member(key);
    if (!j.is_boolean()) fail(key, "expected true or false, found " + describe(j));
    return j.get<bool>();
}

std::string JsonReader::text(std::string_view key) const {
    const auto& j = member(key);
    if (!j.is_string()) fail(key, "expected a string, found " + describe(j));
    return j.get<std::string>();
}

// The fallback replaces only an absent or null member. One that is present with the wrong type or
// out of range still throws, so a mistake in the file is not hidden by the default. The other
// optional reads work the same way.
float JsonReader::number(std::string_view key, float fallback, const ValueRange& range) const {
    return has(key) ? number(key, range) : fallback;
}

int JsonReader::integer(std::string_view key, int fallback, const ValueRange& range) const {
    return has(key) ? integer(key, range) : fallback;
}

bool JsonReader::boolean(std::string_view key, bool fallback) const { return has(key) ? boolean(key) : fallback; }

std::string JsonReader::text(std::string_view key, std::string fallback) const {
    return has(key) ? text(key) : fallback;
}

Vec2 JsonReader::vec2(std::string_view key, const ValueRange& range) const {
    return numbers<Vec2, 2>(member(key), *this, key, range);
}

Vec3 JsonReader::vec3(std::string_view key, const ValueRange& range) const {
    return numbers<Vec3, 3>(member(key), *this, key, range);
}

Vec4 JsonReader::vec4(std::string_view key, const ValueRange& range) const {
    return numbers<Vec4, 4>(member(key), *this, key, range);
}

Vec3 JsonReader::vec3(std::string_view key, Vec3 fallback, const ValueRange& range) const {
    return has(key) ? vec3(key, range) : fallback;
}

// The empty key makes a refusal name this node's own path, such as "points[3]" for a reader that
// came from element.
float JsonReader::asNumber(const ValueRange& range) const { return rangedNumber(node_, *this, {}, range); }
int JsonReader::asInteger(const ValueRange& range) const { return rangedInteger(node_, *this, {}, range); }

bool JsonReader::asBoolean() const {
    if (!node_.is_boolean()) failHere("expected true or false, found " + describe(node_));
    return node_.get<bool>();
}

Vec3 JsonReader::asVec3(const ValueRange& range) const { return numbers<Vec3, 3>(node_, *this, {}, range); }
Vec4 JsonReader::asVec4(const ValueRange& range) const { return numbers<Vec4, 4>(node_, *this, {}, range); }

std::vector<std::string> JsonReader::keys() const {
    if (!node_.is_object()) failHere("expected an object, found " + describe(node_));
    std::vector<std::string> out;
    // The order comes from nlohmann::json's default object type, a std::map, not from the order in
    // the file.
    for (const auto& item : node_.items()) out.push_back(item.key());
    return out;
}

} // namespace skid

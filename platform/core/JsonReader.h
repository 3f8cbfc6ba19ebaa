#pragma once
// Typed reads from a parsed JSON document that remember where they are, so a refusal names
// the exact field. A failed read throws DataFileRefused; JsonFile.h's readDocument catches it
// once at the top of a loader and turns it into the loader's LoadResult.
//
// Every number is read against a ValueRange and every array against a largest count: a
// loader cannot take a value it has not bounded, so no data file can make loading (or the
// game after it) arbitrarily slow, large or unstable.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/core/Math.h"
#include "platform/core/ValueRange.h"

namespace skid {

struct DataFileRefused : std::runtime_error {
    explicit DataFileRefused(DataError e) : std::runtime_error(e.message()), error(std::move(e)) {}
    DataError error;
};

class JsonReader {
public:
    JsonReader(const nlohmann::json& node, std::string file, std::string path = {})
        : node_(node), file_(std::move(file)), path_(std::move(path)) {}

    const nlohmann::json& json() const { return node_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

    bool has(std::string_view key) const;
    JsonReader child(std::string_view key) const;  // required member
    JsonReader element(size_t index) const;
    // Requires an array of at most `most` elements.
    size_t size(size_t most) const;

    // Required members.
    float number(std::string_view key, const ValueRange& range) const;
    int integer(std::string_view key, const ValueRange& range) const;
    bool boolean(std::string_view key) const;
    std::string text(std::string_view key) const;
    // Optional members with a fallback (the fallback is the code's own and is not checked).
    float number(std::string_view key, float fallback, const ValueRange& range) const;
    int integer(std::string_view key, int fallback, const ValueRange& range) const;
    bool boolean(std::string_view key, bool fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    // Arrays of exactly N numbers, each within the range.
    Vec2 vec2(std::string_view key, const ValueRange& range) const;
    Vec3 vec3(std::string_view key, const ValueRange& range) const;
    Vec3 vec3(std::string_view key, Vec3 fallback, const ValueRange& range) const;
    Vec4 vec4(std::string_view key, const ValueRange& range) const;

    // This node as a value (for array elements and object members).
    float asNumber(const ValueRange& range) const;
    int asInteger(const ValueRange& range) const;
    bool asBoolean() const;
    Vec3 asVec3(const ValueRange& range) const;
    Vec4 asVec4(const ValueRange& range) const;
    // The member names of this object, sorted (requires an object).
    std::vector<std::string> keys() const;

    std::string fieldPath(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, std::string reason) const;
    [[noreturn]] void failHere(std::string reason) const;

private:
    const nlohmann::json& member(std::string_view key) const;
    size_t arraySize() const;

    const nlohmann::json& node_;
    std::string file_;
    std::string path_;
};

} // namespace skid

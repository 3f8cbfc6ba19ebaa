#pragma once
// One stored preference: an integer, a float or a text, as it was written. The store keeps
// the kind so that a value comes back the way the game wrote it.
//
// Reading a value as another kind converts it numerically; the game never relies on this,
// but a designer's saved-value text may show any key:
//   int   read as float  -> the same number;
//   float read as int    -> truncated towards zero, clamped to the int range;
//   int / float as text  -> the decimal text ("7", "2.5"; floats in their shortest exact form);
//   text  read as number -> the number when the whole text is one ("12", "-3.5"), else 0.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace skid {

enum class PrefsKind : int { Int = 0, Float = 1, Text = 2 };

struct PrefsValue {
    std::variant<int32_t, float, std::string> data;

    PrefsKind kind() const { return static_cast<PrefsKind>(data.index()); }
    int32_t asInt() const;
    float asFloat() const;
    std::string asText() const;
};

// Keys are looked up by string_view without building a std::string on every read.
struct PrefsKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using PrefsMap = std::unordered_map<std::string, PrefsValue, PrefsKeyHash, std::equal_to<>>;
// Keys written together, in order, each once.
using PrefsChanges = std::vector<std::pair<std::string, PrefsValue>>;

} // namespace skid

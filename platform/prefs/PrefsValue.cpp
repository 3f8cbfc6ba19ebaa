/*
 * Converts a stored preference to the kind a caller asks for. A value already of that kind comes
 * back unchanged; the others go through a checked conversion, so text that is no number, or a
 * number out of range, gives 0 or a limit instead of an undefined cast.
 */
#include "platform/prefs/PrefsValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace skid {
namespace {

// The limits are tested before the cast because casting an out-of-range double is undefined. 3e9
// gives 2147483647, -2.9 gives -2, and NaN or infinity gives 0.
int32_t truncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (value <= lo) return std::numeric_limits<int32_t>::min();
    if (value >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The whole text must be the number: "12 coins" is not 12.
std::optional<double> parseNumber(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so "+5" needs this to read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

int32_t PrefsValue::asInt() const {
    switch (kind()) {
    case PrefsKind::Int: return std::get<int32_t>(data);
    case PrefsKind::Float: return truncateToInt(std::get<float>(data));
    case PrefsKind::Text: return truncateToInt(parseNumber(std::get<std::string>(data)).value_or(0.0));
    }
    return 0;
}

float PrefsValue::asFloat() const {
    switch (kind()) {
    case PrefsKind::Int: return static_cast<float>(std::get<int32_t>(data));
    case PrefsKind::Float: return std::get<float>(data);
    case PrefsKind::Text: {
        const double value = parseNumber(std::get<std::string>(data)).value_or(0.0);
        // Text such as "1e39" fits a double but not a float. It reads as 0 here, whereas asInt
        // clamps it.
        const bool fits = std::abs(value) <= std::numeric_limits<float>::max();
        return fits ? static_cast<float>(value) : 0.0f;
    }
    }
    return 0.0f;
}

std::string PrefsValue::asText() const {
    switch (kind()) {
    case PrefsKind::Int: return std::to_string(std::get<int32_t>(data));
    case PrefsKind::Float: {
        char buffer[32];
        // to_chars writes no terminator, so the string's end comes from result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(data));
        return std::string(buffer, result.ptr);
    }
    case PrefsKind::Text: return std::get<std::string>(data);
    }
    return {};
}

} // namespace skid

#include "race/RaceClockText.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace skid {

namespace {

// Past this the text has no sensible minutes (and the truncation would leave the int range).
constexpr float kLongestTime = 3.6e6f;

// n characters of s from position a, or nothing when s is too short.
std::optional<std::string> chars(const std::string& s, size_t a, size_t n) {
    if (s.size() < a + n) return std::nullopt;
    return s.substr(a, n);
}

} // namespace

std::string RaceClockText::decimalText(float value) {
    const double v = static_cast<double>(value);
    if (v == 0.0 || !std::isfinite(v)) return v == 0.0 ? "0" : std::to_string(v);
    // Fixed notation with as many decimals as 7 significant digits need.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const int decimals = std::max(0, 6 - magnitude);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Rounding to 7 digits may carry into a new leading digit (9.9999999 -> 10.000000): the
    // extra decimal it leaves is dropped with the zeros below.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::optional<std::string> RaceClockText::build(float t) {
    if (!std::isfinite(t) || std::fabs(t) >= kLongestTime) return std::nullopt;
    if (t < 10.0f) {
        const std::string s = decimalText(std::fabs(t));
        const auto unit = chars(s, 0, 1), hundredths = chars(s, 2, 2);
        if (!unit || !hundredths) return std::nullopt;
        return "00 : 0" + *unit + " : " + *hundredths;
    }
    if (t < 60.0f) {
        const std::string s = decimalText(t);
        const auto secs = chars(s, 0, 2), hundredths = chars(s, 3, 2);
        if (!secs || !hundredths) return std::nullopt;
        return "00 : " + *secs + " : " + *hundredths;
    }
    const int s = static_cast<int>(t);
    const int m = s / 60, r = s % 60;
    const auto hundredths = chars(decimalText(t - std::floor(t)), 2, 2);
    if (!hundredths) return std::nullopt;
    return std::string(s < 600 ? "0" : "") + std::to_string(m) + (r < 10 ? " : 0" : " : ") + std::to_string(r) +
           " : " + *hundredths;
}

std::optional<std::string> RaceClockText::hud(float seconds) { return build(seconds); }

std::string RaceClockText::result(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    seconds = std::min(seconds, kLongestTime - 1.0f);
    if (auto text = build(seconds)) return *text;
    // Whole seconds or one decimal: the written form has no second decimal to take, so the
    // hundredths are padded (7.5 shows 00 : 07 : 50).
    const float whole = std::floor(seconds);
    const int hundredths = std::min(99, static_cast<int>((seconds - whole) * 100.0f + 1e-3f));
    const int s = static_cast<int>(whole);
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(s / 60) + " : " + two(s % 60) + " : " + two(hundredths);
}

std::string RaceClockText::failure(float seconds) {
    if (!std::isfinite(seconds)) return "race clock text: the time is not a number";
    return "race clock text: " + decimalText(seconds) + " has no hundredths to show";
}

} // namespace skid

#include "progress/FeatText.h"

#include <charconv>
#include <cmath>

namespace skid {

std::string featText(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0f;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed);
    const std::string text(buf, written.ptr);
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    decimals.resize(2, '0');  // cuts after two digits, pads a shorter text with zeros
    return whole + " : " + decimals + "s";
}

} // namespace skid

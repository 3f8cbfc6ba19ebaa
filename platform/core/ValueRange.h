#pragma once
// The values one designer number may take, with its unit for messages. Every number a data
// file holds is read against one of these, written once beside the loader that reads it, so
// that a typo such as a road 3.4e38 m wide is refused with its range instead of being built.
#include <cstdio>
#include <string>

namespace skid {

struct ValueRange {
    double lo = 0.0;
    double hi = 0.0;
    const char* unit = "";  // "m", "kg", "s", "" for a plain factor

    constexpr bool holds(double v) const { return v >= lo && v <= hi; }
    // "2 ... 40 m"
    std::string text() const { return number(lo) + " ... " + number(hi) + (*unit ? std::string(" ") + unit : ""); }

    // Shortest readable form: 40, 0.5, 2147483647, 3.4e+38.
    static std::string number(double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
        return buffer;
    }
};

} // namespace skid

#pragma once
// What assets/data/garage.json may hold: the range of every number GarageCatalogue reads and
// the largest count of every list. A price beyond these could not be earned in years of play.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct GarageLimits {
    static constexpr ValueRange price{0.0, 1000000.0, "coins"};
    static constexpr ValueRange colourChannel{0.0, 1.0, ""};
    static constexpr size_t maxBikes = 16;
    static constexpr size_t maxRiders = 16;
    static constexpr size_t maxNameLength = 24;  // characters: the heading has room for this many
};

} // namespace skid

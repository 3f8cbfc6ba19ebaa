#pragma once
// What assets/data/ai/riders.json may hold: the range of every number RiderRoster reads and
// the largest count of every list. A rider outside these cannot race: it reaches nodes it
// never rode to, or never counts as fallen and is stuck for ever.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct RiderLimits {
    static constexpr ValueRange waitTime{0.5, 30.0, "s"};
    // Nodes stand 8-15 m apart: a radius much wider would count nodes ahead as reached.
    static constexpr ValueRange nodeFollowDistance{0.5, 25.0, "m"};
    static constexpr ValueRange multiplier{0.05, 3.0, ""};  // top speed, engine power, tyre grip
    static constexpr ValueRange fallDistance{1.0, 50.0, "m"};
    static constexpr ValueRange maxLeavableDist{1.0, 50.0, "m"};
    static constexpr ValueRange steeringFactor{0.0, 1.5, ""};
    static constexpr size_t maxDifficultyRows = 10;
    static constexpr size_t maxRiders = 64;
};

} // namespace skid

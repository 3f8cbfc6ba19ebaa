#pragma once
// What an animation file may hold: the range of every number the animation library reads and
// the largest count of every list. A clip of a million keys or a blend tree a thousand deep
// would stall every rider's pose each frame, so the file is refused instead.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct AnimationLimits {
    // Clips
    static constexpr ValueRange clipLength{0.001, 600.0, "s"};
    static constexpr ValueRange keyTime{0.0, 600.0, "s"};
    static constexpr ValueRange rotation{-720.0, 720.0, "degrees"};
    static constexpr ValueRange offset{-10.0, 10.0, "m"};
    static constexpr ValueRange scale{0.001, 100.0, ""};
    static constexpr size_t maxClips = 256;
    static constexpr size_t maxKeys = 1024;  // per clip
    // Controllers
    static constexpr ValueRange parameterValue{-100000.0, 100000.0, ""};  // defaults, thresholds, tests
    static constexpr ValueRange stateSpeed{0.001, 100.0, ""};
    static constexpr ValueRange duration{0.0, 60.0, "s"};
    static constexpr ValueRange exitTime{0.0, 1000.0, "passes"};
    static constexpr size_t maxControllers = 64;
    static constexpr size_t maxParameters = 64;
    static constexpr size_t maxStates = 128;
    static constexpr size_t maxTransitions = 512;
    static constexpr size_t maxConditions = 16;  // per transition
    static constexpr size_t maxChildren = 32;    // per blend
    static constexpr size_t maxBlendDepth = 8;
};

} // namespace skid

#pragma once
// What the rider's body and skins may hold (assets/data/rider/body.json and skins.json): the
// range of every number RiderKit reads and the largest count of every list. A body outside
// these cannot ride: a 1e30 kg arm throws the bike about, a bone 40 m long leaves the screen.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct RiderBodyLimits {
    // The skeleton
    static constexpr ValueRange boneOffset{-2.0, 2.0, "m"};  // a bone's bind position in its parent
    static constexpr ValueRange direction{-10.0, 10.0, ""};  // a limb's bend, a joint's axis and normal
    static constexpr size_t maxBones = 64;
    // The ragdoll
    static constexpr ValueRange bodyMass{0.2, 60.0, "kg"};
    static constexpr ValueRange capsuleRadius{0.01, 0.5, "m"};
    static constexpr ValueRange capsuleLength{0.02, 2.0, "m"};
    static constexpr ValueRange capsuleCenter{-1.0, 1.0, "m"};
    static constexpr ValueRange swing{0.0, 180.0, "degrees"};
    static constexpr ValueRange twist{0.0, 180.0, "degrees"};
    static constexpr ValueRange hingeLimit{-180.0, 180.0, "degrees"};
    static constexpr ValueRange jointCentre{-180.0, 180.0, "degrees"};
    // The looks hung on the bones
    static constexpr ValueRange lookSize{0.002, 2.0, "m"};  // box edges, sphere and cylinder sizes
    static constexpr ValueRange lookPosition{-2.0, 2.0, "m"};
    static constexpr ValueRange lookRotation{-360.0, 360.0, "degrees"};
    static constexpr size_t maxLooks = 256;
    // Skins
    static constexpr ValueRange colour{0.0, 1.0, ""};  // every channel
    static constexpr size_t maxSkins = 16;
};

} // namespace skid

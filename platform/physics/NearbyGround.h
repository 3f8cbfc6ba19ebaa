#pragma once
// What a ray cast again and again near where it was (a wheel's, a crash probe's) keeps of the
// world between calls: the static solids whose bounds meet a box round its last ray, and for
// a ray that meets triggers the static triggers too. While its next ray stays inside that box
// and nothing static has been added, moved or removed since (the trees' revisions), those
// are all the static pieces the ray can meet, and the world need not be searched.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Collider;

struct NearbyGround {
    Vec3 lo{0.0f}, hi{-1.0f};  // the box, m; empty until first filled
    std::uint64_t revision = 0;
    std::vector<Collider*> colliders;
    bool hasTriggers = false;  // `triggers` was filled, at `triggerRevision`
    std::uint64_t triggerRevision = 0;
    std::vector<Collider*> triggers;
};

} // namespace skid

#pragma once
// What a wheel keeps of the world between steps: the static solids whose bounds meet a box
// round its last ray. While its next ray stays inside that box and nothing static has been
// added, moved or removed since (the world's ground revision), those are all the static
// pieces the ray can meet, and the world need not be searched.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Collider;

struct NearbyGround {
    Vec3 lo{0.0f}, hi{-1.0f};  // the box, m; empty until first filled
    std::uint64_t revision = 0;
    std::vector<Collider*> colliders;
};

} // namespace skid

#pragma once
#include "platform/core/Math.h"

namespace skid {

class Collider;
class Rigidbody;

// What a ray cast met first.
struct RaycastHit {
    float distance = 0.0f;       // metres from the ray origin
    Vec3 point{0.0f};            // world contact point
    Vec3 normal{0.0f, 1.0f, 0.0f};  // world surface normal, unit length, facing the ray
    Collider* collider = nullptr;
    // The body the collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody() const;
};

} // namespace skid

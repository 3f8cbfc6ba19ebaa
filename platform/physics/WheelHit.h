#pragma once
#include "platform/core/Math.h"

namespace skid {

class Collider;

// The contact of a grounded wheel in the last step.
struct WheelHit {
    Vec3 point{0.0f};                 // world contact point
    Vec3 normal{0.0f, 1.0f, 0.0f};    // ground normal
    Vec3 forwardDir{0.0f, 0.0f, 1.0f};  // rolling direction on the ground plane
    Vec3 sidewaysDir{1.0f, 0.0f, 0.0f}; // the axle projected on the ground plane
    Collider* collider = nullptr;
    float forwardSlip = 0.0f;    // slip ratio, + when the tyre turns slower than the ground
    float sidewaysSlip = 0.0f;   // slip angle, radians, + when sliding to the wheel's right
    float force = 0.0f;          // tyre load along the normal, N
};

} // namespace skid

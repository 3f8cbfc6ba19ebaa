#pragma once
#include "platform/core/Math.h"

namespace skid {

class Transform;
class WheelCollider;

// Run-time record of one wheel, built when the bike is created.
struct WheelComponent {
    Transform* wheel = nullptr;        // visible wheel, spun about local X
    Transform* axle = nullptr;         // visible axle, moved by the suspension
    WheelCollider* collider = nullptr;
    Vec3 startPos{0.0f};               // the axle's rest local position
    float rotation = 0.0f;             // spin angle of the visible wheel, degrees in [0, 360)
    float maxSteer = 0.0f;             // steering angle at low speed, degrees; 0 = unsteered
    bool drive = false;                // the engine drives this wheel
    float pos_y = 0.0f;                // collider object's local height at creation (unused)
};

} // namespace skid

#pragma once
namespace skid {

// Wheel collider set-up shared by both wheels.
struct WheelSetting {
    float Radius = 0.3f;     // wheel collider radius, m
    float Weight = 1000.0f;  // wheel collider mass, kg (heavy on purpose: slow spin response)
    float Distance = 0.2f;   // suspension travel, m; also the half-range of the axle's motion
};

} // namespace skid

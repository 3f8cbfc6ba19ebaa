#pragma once

namespace skid {

// Suspension spring of a wheel. targetPosition is the spring's rest point as a fraction of
// the travel measured from full extension (0 = rests fully extended, 1 = fully compressed).
struct JointSpring {
    float spring = 35000.0f;     // N/m
    float damper = 4500.0f;      // N·s/m
    float targetPosition = 0.5f; // 0 ... 1
};

} // namespace skid

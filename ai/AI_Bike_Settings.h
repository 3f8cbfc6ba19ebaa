#pragma once
// A computer rider's difficulty table: one row per skill, each scaling the rider's bike once,
// and the steering table that turns the current steering value into a speed-limit factor.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class AI_Bike_Settings : public Component {
public:
    struct difficultyVariables {
        std::string name;                     // for the designer only
        float waitTime = 0.0f;                // s the rider may crawl (speed value <= 5) before a reset
        float nodeFollowDistance = 0.0f;      // m from a node at which it counts as reached
        float maxSpeedMultiplier = 1.0f;      // x bike LimitForwardSpeed
        float enginePowerMultiplier = 1.0f;   // x bike bikePower
        float tyresStiffnessMultiplier = 1.0f;  // x bike stiffness
    };

    // Row r serves a rider whose Skill is r + 1.
    std::vector<difficultyVariables> difficultyLevels;
    // Speed-limit factors by band of the steering value's size, left or right (top edges
    // inclusive).
    float Steer_Less_2 = 1.0f;   // |steer| <= 0.2
    float Steer_Less_4 = 0.0f;   // (0.2, 0.4]
    float Steer_Less_6 = 0.0f;   // (0.4, 0.6]
    float Steer_Less_8 = 0.0f;   // (0.6, 0.8]
    float Steer_Less_10 = 0.0f;  // (0.8, 1.0]
    float Steer_More_10 = 0.0f;  // > 1.0

    // The factor of the band |steer| falls in; nothing for a value that is not a number.
    std::optional<float> steeringFactor(float steer) const;
};

} // namespace skid

#pragma once
// The computer riders as the designer writes them in assets/data/ai/riders.json: each
// rider's skill, its difficulty rows and its steering table, and the few driving values the
// scene sets on a rider. Loaded and validated like every data file; RiderLimits.h holds
// the range of every number.
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "ai/AI_Bike_Settings.h"
#include "platform/core/LoadResult.h"

namespace skid {

class AI_Movement;

struct RiderProfile {
    std::string name;
    int skill = 1;                 // row skill - 1 of `difficultyLevels`
    float fallDistance = 8.0f;     // m
    float maxLeavableDist = 10.0f;  // m
    bool useSpeedUp = true;
    bool useSpeedDown = true;
    std::vector<AI_Bike_Settings::difficultyVariables> difficultyLevels;
    // Steer_Less_2, _4, _6, _8, _10, Steer_More_10.
    std::array<float, 6> steering{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

struct RiderRoster {
    std::vector<RiderProfile> riders;

    static LoadResult<RiderRoster> loadFile(const std::string& path);
    static LoadResult<RiderRoster> parse(const nlohmann::json& doc, const std::string& file);

    // Writes a profile into a rider's components (before the rider first runs).
    static void apply(const RiderProfile& profile, AI_Movement& movement, AI_Bike_Settings& settings);
    // The JSON names of the six steering factors, in band order.
    static const std::array<const char*, 6>& steeringNames();
};

} // namespace skid

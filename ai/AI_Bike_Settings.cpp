#include "ai/AI_Bike_Settings.h"

#include <cmath>

namespace skid {

std::optional<float> AI_Bike_Settings::steeringFactor(float steer) const {
    if (std::isnan(steer)) return std::nullopt;
    // By sharpness: a left bend slows the rider as much as a right one.
    steer = std::fabs(steer);
    if (steer <= 0.2f) return Steer_Less_2;
    if (steer <= 0.4f) return Steer_Less_4;
    if (steer <= 0.6f) return Steer_Less_6;
    if (steer <= 0.8f) return Steer_Less_8;
    if (steer <= 1.0f) return Steer_Less_10;
    return Steer_More_10;
}

} // namespace skid

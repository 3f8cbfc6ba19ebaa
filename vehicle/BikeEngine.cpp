/*
 * Blends wheel feedback into the stored rpm, then picks the torque factor from that new rpm.
 */
#include "vehicle/BikeEngine.h"

#include <cmath>

#include "vehicle/BikeControl.h"

namespace skid {

float BikeEngine::step(BikeControl& bike, float feedbackSum, int feedbackCount) {
    float s = feedbackSum;
    if (feedbackCount >= 2) s /= static_cast<float>(feedbackCount);
    const float r = bike.ratio(bike.currentGear);
    bike.motorRPM = 0.95f * bike.motorRPM + 0.05f * std::fabs(s * r);
    if (bike.motorRPM > kRPMCeiling) bike.motorRPM = kRPMAfterCeiling;
    const auto& table = bike.efficiencyTable;
    const float last = static_cast<float>(table.size() - 1);
    // The index is held inside the table, which must not be empty: with a step of 250, 3100 rpm
    // reads band 12.
    const auto band = static_cast<size_t>(clamp(std::trunc(bike.motorRPM / bike.efficiencyTableStep), 0.0f, last));
    return bike.curTorque * r * table[band];
}

} // namespace skid

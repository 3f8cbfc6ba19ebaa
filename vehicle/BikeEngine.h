#pragma once
namespace skid {

class BikeControl;

// Engine rpm and drive torque of one fixed step.
//   motorRPM = 0.95 motorRPM + 0.05 |s ratio(gear)|, and 5500+ falls back to 5200
//   T = curTorque * ratio(gear) * efficiencyTable[band], band = motorRPM / efficiencyTableStep
// s is the driven wheels' mean feedback rpm; T is signed like the gear ratio.
class BikeEngine {
public:
    // The rev limiter: an rpm above the ceiling drops to the rpm after it.
    static constexpr float kRPMCeiling = 5500.0f;
    static constexpr float kRPMAfterCeiling = 5200.0f;

    static float step(BikeControl& bike, float feedbackSum, int feedbackCount);
};

} // namespace skid

#pragma once
// What a bike file may hold: the range of every number the bike description loader reads,
// and the largest count of every list. A bike outside these cannot be ridden: 3e38 kg wins a
// race in six seconds through hundreds of resets, a 1e30 m wheel never turns.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct BikeLimits {
    // Rigid body
    static constexpr ValueRange mass{50.0, 1000.0, "kg"};
    static constexpr ValueRange drag{0.0, 1.0, "1/s"};
    static constexpr ValueRange angularDrag{0.0, 20.0, "1/s"};
    static constexpr ValueRange colliderSize{0.05, 4.0, "m"};
    static constexpr size_t maxColliders = 16;
    // Positions in the bike's own frame: parts, collider centres, the shifted centre of mass
    static constexpr ValueRange partPosition{-5.0, 5.0, "m"};
    static constexpr ValueRange cameraPosition{-20.0, 20.0, "m"};
    static constexpr size_t maxCameraViews = 8;
    // The rider's grips and pegs ("rider")
    static constexpr ValueRange mountRotation{-180.0, 180.0, "degrees"};
    // Upgrades: entry k multiplies the designed value at level k; a level reads one entry
    static constexpr ValueRange upgradeFactor{0.25, 4.0, ""};
    static constexpr size_t upgradeLevels = 4;  // levels 0 to 3
    static constexpr size_t maxUpgradeEntries = 8;
    // Wheels
    static constexpr ValueRange wheelRadius{0.15, 0.6, "m"};
    static constexpr ValueRange wheelWeight{1.0, 5000.0, "kg"};
    static constexpr ValueRange suspensionTravel{0.02, 0.5, "m"};
    // The settings record
    static constexpr ValueRange maxWheelie{1.0, 90.0, "degrees"};
    static constexpr ValueRange speedWheelie{1.0, 500.0, ""};
    static constexpr ValueRange slipBrake{0.1, 20.0, ""};
    static constexpr ValueRange springs{1000.0, 500000.0, "N/m"};
    static constexpr ValueRange dampers{10.0, 100000.0, "N s/m"};
    static constexpr ValueRange enginePower{1.0, 1000.0, ""};  // bikePower and shiftPower
    static constexpr ValueRange brakePower{10.0, 100000.0, "N m"};
    static constexpr ValueRange maxSteerAngle{1.0, 60.0, "degrees"};
    static constexpr ValueRange maxTurn{0.05, 5.0, ""};
    static constexpr ValueRange rpm{100.0, 20000.0, "rpm"};  // shift points and idle
    static constexpr ValueRange stiffness{0.05, 10.0, ""};
    static constexpr ValueRange backwardSpeedLimit{1.0, 300.0, "speed units"};
    static constexpr ValueRange forwardSpeedLimit{10.0, 500.0, "speed units"};
    static constexpr ValueRange reverseRatio{-50.0, -0.1, ""};
    static constexpr ValueRange forwardRatio{0.1, 50.0, ""};
    static constexpr size_t maxGears = 12;  // reverse included
    // The engine's torque curve ("engine")
    static constexpr ValueRange efficiency{0.0, 4.0, ""};  // torque factor of one rpm band
    static constexpr ValueRange efficiencyTableStep{50.0, 2000.0, "rpm"};
    static constexpr size_t maxEfficiencyBands = 64;
    static constexpr ValueRange colour{0.0, 1.0, ""};  // every channel of a colour
    static constexpr size_t maxSurfaces = 16;
    // The police kit ("police"); a siren's length and pitches decide what is synthesised
    static constexpr ValueRange flashRate{0.5, 60.0, "steps/s"};
    static constexpr ValueRange lightIntensity{0.0, 20.0, ""};
    static constexpr ValueRange lightRange{0.5, 50.0, "m"};
    static constexpr ValueRange sirenVolume{0.0, 1.0, ""};
    static constexpr ValueRange sirenSeconds{0.1, 10.0, "s"};
    static constexpr ValueRange sirenSweep{0.05, 50.0, "Hz"};
    static constexpr ValueRange sirenPitch{50.0, 8000.0, "Hz"};  // lowHz, highHz and the horn's toneHz
    static constexpr size_t maxSirens = 8;
};

} // namespace skid

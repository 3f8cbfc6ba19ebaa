#pragma once
// The state of a ride that the app's report reads: one entry per rider, the order in which
// they came home and their times. A component on the scene object "RideStatus" of the
// practice and test rides.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

struct RiderStatus {
    std::string name;
    bool isPlayer = false;
    int currentIndex = 0;              // the next node to reach
    bool finished = false;             // reached the end node
    int resets = 0;                    // times put back on the path
    int place = 0;                     // 1 = first home; 0 until it has finished
    std::optional<double> raceTime;    // s from the start to its arrival at the end node
};

class RideStatus : public Component {
public:
    virtual std::vector<RiderStatus> riders() const = 0;
    // Seconds from the start signal to the player's arrival at the end node; none before.
    virtual std::optional<double> playerRaceTime() const = 0;
    // Every rider has finished: a headless run may stop.
    virtual bool allFinished() const = 0;
};

} // namespace skid

#pragma once
// The practice and test rides' RideStatus: follows every rider's PathProgress from the start
// to the end node, notes the order in which they come home and times each from the start. A
// rider with a computer driver keeps its own progress; one on keys or touch is moved on here
// when it passes its next node's gate.
#include <optional>
#include <string>
#include <vector>

#include "race/RideStatus.h"

namespace skid {

class AI_Movement;
class AI_Path;
class GameObject;
class PathProgress;

class RideTracker : public RideStatus {
public:
    AI_Path* path = nullptr;
    int startIndex = 0;
    int endIndex = 0;
    // Half the extent of a node's gate, m: a rider passes the node inside this box only.
    float gateHalfWidth = 20.0f;
    float gateHalfDepth = 15.0f;

    // Gives the rider a PathProgress if it has none; one without a driver starts its ride here.
    void addRider(GameObject& rider, bool isPlayer);

    std::vector<RiderStatus> riders() const override;
    std::optional<double> playerRaceTime() const override;
    bool allFinished() const override;

protected:
    void onStart() override;
    void lateUpdate() override;

private:
    struct Entry {
        std::string name;
        GameObject* object = nullptr;
        PathProgress* progress = nullptr;
        bool hasDriver = false;
        bool isPlayer = false;
        int place = 0;
        std::optional<double> raceTime;
    };
    void advanceThroughGates(Entry& e) const;
    void noteArrivals();

    std::vector<Entry> entries_;
    double startTime_ = 0.0;
    int arrived_ = 0;
};

} // namespace skid

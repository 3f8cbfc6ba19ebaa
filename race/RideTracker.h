#pragma once
// The practice and test rides' RideStatus: follows every rider along the track's node path
// and times the player from the start to the end node. A rider with a computer driver is
// where its driver says; a rider on keys or touch advances when it passes its next node's
// gate. Resets come from each rider's ResetCounter.
#include <optional>
#include <string>
#include <vector>

#include "race/RideStatus.h"

namespace skid {

class AI_Movement;
class AI_Path;
class GameObject;
class LoopAutopilot;
class ResetCounter;

class RideTracker : public RideStatus {
public:
    AI_Path* path = nullptr;
    int startIndex = 0;
    int endIndex = 0;
    // Half the extent of a node's gate, m: a rider passes the node inside this box only.
    float gateHalfWidth = 20.0f;
    float gateHalfDepth = 15.0f;

    // Adds a ResetCounter to the rider's object if it has none.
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
        AI_Movement* driver = nullptr;
        LoopAutopilot* loop = nullptr;
        ResetCounter* counter = nullptr;
        bool isPlayer = false;
        int index = 0;
        bool finished = false;
    };
    int step() const { return endIndex < startIndex ? -1 : 1; }
    bool reachedEnd(int index) const;
    void follow(Entry& e) const;
    void advanceThroughGates(Entry& e) const;

    std::vector<Entry> entries_;
    double startTime_ = 0.0;
    std::optional<double> playerTime_;
};

} // namespace skid

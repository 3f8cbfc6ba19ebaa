#include "race/RideTracker.h"

#include <cmath>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "race/LoopAutopilot.h"
#include "race/ResetCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace skid {

void RideTracker::addRider(GameObject& rider, bool isPlayer) {
    Entry e;
    e.name = rider.name();
    e.object = &rider;
    e.driver = rider.getComponent<AI_Movement>();
    e.loop = rider.getComponent<LoopAutopilot>();
    e.counter = rider.getComponent<ResetCounter>();
    if (!e.counter) e.counter = &rider.addComponent<ResetCounter>();
    e.isPlayer = isPlayer;
    e.index = startIndex;
    entries_.push_back(e);
}

void RideTracker::onStart() { startTime_ = engine().time().timeSinceLevelLoad(); }

bool RideTracker::reachedEnd(int index) const { return step() > 0 ? index >= endIndex : index < endIndex; }

void RideTracker::lateUpdate() {
    for (Entry& e : entries_) {
        // A lapping rider is followed on; everyone else is done once at the end.
        if (e.finished && !e.loop) continue;
        const bool was = e.finished;
        follow(e);
        e.finished = e.finished || was;
        if (e.finished && e.isPlayer && !playerTime_)
            playerTime_ = engine().time().timeSinceLevelLoad() - startTime_;
    }
}

void RideTracker::follow(Entry& e) const {
    if (e.driver) {
        e.index = e.driver->currentIndex;
        // A lapping driver restarts its indices the frame it arrives; its lap count remembers.
        e.finished = e.driver->completedRace || (e.loop && e.loop->laps() > 0) || reachedEnd(e.index);
        return;
    }
    advanceThroughGates(e);
    e.finished = reachedEnd(e.index);
}

// A node is passed once the rider stands beyond its gate, in the riding direction, close
// enough to it that a rider across the track does not count.
void RideTracker::advanceThroughGates(Entry& e) const {
    if (!path) return;
    const Vec3 at = e.object->transform().position();
    for (int guard = 0; guard < 4 && !reachedEnd(e.index); ++guard) {
        const int target = step() > 0 ? e.index : e.index - 1;
        if (target < 0 || target >= static_cast<int>(path->nodes.size())) return;
        const Vec3 local = path->nodes[static_cast<size_t>(target)]->transform().inverseTransformPoint(at);
        const float along = local.z * static_cast<float>(step());
        if (along < 0.0f || along > gateHalfDepth || std::fabs(local.x) > gateHalfWidth) return;
        e.index += step();
    }
}

std::vector<RiderStatus> RideTracker::riders() const {
    std::vector<RiderStatus> out;
    for (const Entry& e : entries_)
        out.push_back({e.name, e.isPlayer, e.index, e.finished, e.counter ? e.counter->resets() : 0});
    return out;
}

std::optional<double> RideTracker::playerRaceTime() const { return playerTime_; }

bool RideTracker::allFinished() const {
    if (entries_.empty()) return false;
    for (const Entry& e : entries_)
        if (!e.finished) return false;
    return true;
}

} // namespace skid

#include "race/RideTracker.h"

#include <algorithm>
#include <cmath>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace skid {

void RideTracker::addRider(GameObject& rider, bool isPlayer) {
    Entry e;
    e.name = rider.name();
    e.object = &rider;
    e.progress = rider.getComponent<PathProgress>();
    if (!e.progress) e.progress = &rider.addComponent<PathProgress>();
    e.hasDriver = rider.getComponent<AI_Movement>() != nullptr;
    if (!e.hasDriver) e.progress->begin(path, startIndex, endIndex);
    e.isPlayer = isPlayer;
    entries_.push_back(e);
}

void RideTracker::onStart() { startTime_ = engine().time().timeSinceLevelLoad(); }

void RideTracker::lateUpdate() {
    for (Entry& e : entries_)
        if (!e.hasDriver) advanceThroughGates(e);
    noteArrivals();
}

// Riders home since the last look take the next places, earliest first; a lapping rider
// keeps the place and time of its first arrival.
void RideTracker::noteArrivals() {
    std::vector<Entry*> home;
    for (Entry& e : entries_)
        if (!e.raceTime && e.progress->finishTime()) home.push_back(&e);
    std::stable_sort(home.begin(), home.end(),
                     [](const Entry* a, const Entry* b) { return *a->progress->finishTime() < *b->progress->finishTime(); });
    for (Entry* e : home) {
        e->place = ++arrived_;
        e->raceTime = std::max(0.0, *e->progress->finishTime() - startTime_);
    }
}

// A node is passed once the rider stands beyond its gate, in the riding direction, close
// enough to it that a rider across the track does not count.
void RideTracker::advanceThroughGates(Entry& e) const {
    PathProgress& p = *e.progress;
    if (!p.path()) return;
    const Vec3 at = e.object->transform().position();
    for (int guard = 0; guard < 4 && !p.finished(); ++guard) {
        const int target = p.targetNode();
        if (target < 0) return;
        const Vec3 local = p.path()->nodes[static_cast<size_t>(target)]->transform().inverseTransformPoint(at);
        const float along = local.z * static_cast<float>(p.direction());
        if (along < 0.0f || along > gateHalfDepth || std::fabs(local.x) > gateHalfWidth) return;
        p.reach(target);
    }
}

std::vector<RiderStatus> RideTracker::riders() const {
    std::vector<RiderStatus> out;
    for (const Entry& e : entries_)
        out.push_back({e.name, e.isPlayer, e.progress->nextNode(), e.raceTime.has_value(), e.progress->resets(), e.place,
                       e.raceTime});
    return out;
}

std::optional<double> RideTracker::playerRaceTime() const {
    for (const Entry& e : entries_)
        if (e.isPlayer) return e.raceTime;
    return std::nullopt;
}

bool RideTracker::allFinished() const {
    if (entries_.empty()) return false;
    return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.raceTime.has_value(); });
}

} // namespace skid

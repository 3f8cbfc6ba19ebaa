#pragma once
// How far one rider has come along a track's node path, in either direction: the one place
// that says which node the rider must reach next, which node it passed last, where it is put
// back after a fall, whether it has finished, when, and how often it was put back. A
// component on the rider's object. Whoever sees the rider pass nodes tells it (a computer
// rider's driver, the practice ride's gates, the race's node triggers); everyone else reads
// it (standings, the progress bar, the fall rescue, the run report).
//
// A node index has one meaning in both directions: nextNode() is the node the rider has to
// reach next. A ride from startIndex to endIndex runs towards lower indices when
// endIndex < startIndex. It begins with the start node as the next node and is finished once
// the end node itself has been reached, which leaves nextNode() one node beyond the end node
// (off the path when the end node is its first or last node). Every node handed out for
// steering or placing lies on the path.
//
// Units: metres along the path; times are level time in seconds (timeSinceLevelLoad).
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class AI_Path;

class PathProgress : public Component {
public:
    // +1 for a ride towards higher node indices, -1 for a reversed one (end below start).
    static int directionOf(int startIndex, int endIndex) { return endIndex < startIndex ? -1 : 1; }

    // Starts a ride from startIndex to endIndex along `path`; both are clamped to the path.
    // Forgets any earlier ride on this rider, its resets and finish included.
    void begin(const AI_Path* path, int startIndex, int endIndex);
    // The next lap of a looping ride: back to the start node and not finished; the resets,
    // the lap count and the first finish time stay.
    void beginLap();

    // The rider reached `node`. A node at or beyond the next one in the riding direction
    // moves it straight past that node (nodes skipped count as passed); a node behind it, a
    // node off the path, or any node once it has finished changes nothing. True when the
    // rider moved on.
    bool reach(int node);
    // The rider was put back on the path; called by whoever puts it back.
    void countReset() { ++resets_; }

    const AI_Path* path() const { return path_; }
    int nodeCount() const { return static_cast<int>(along_.size()); }
    int startIndex() const { return start_; }
    int endIndex() const { return end_; }
    int direction() const { return direction_; }
    bool reversed() const { return direction_ < 0; }

    int nextNode() const { return next_; }
    // The last node passed; none before the rider has reached its start node.
    std::optional<int> lastPassed() const;
    // Where to steer: the next node, or the end of the path once past it; -1 on an empty path.
    int targetNode() const { return clampToPath(next_); }
    // The last good node to put the rider back on: the last node passed, or the start node
    // before that; always on the path.
    int resetNode() const;
    // Unit direction of the path at `node` in the riding direction: towards the node after
    // it, or, at the path's far end, on from the node before it. Zero on a path of one node.
    Vec3 headingAt(int node) const;

    bool finished() const { return (next_ - end_) * direction_ > 0; }
    // Level time at which the rider first reached the end node.
    std::optional<double> finishTime() const { return finishTime_; }
    int laps() const { return laps_; }
    int resets() const { return resets_; }

    // Metres from the start node along the path in the riding direction, for the rider at
    // `position`: the nodes it has passed plus how far it has come towards the next one
    // (negative before the start node). Finer than node indices, for standings and bars.
    float distanceAlong(const Vec3& position) const;
    // Metres from the start node to the end node along the path.
    float rideLength() const { return nodeDistance(end_); }

private:
    int clampToPath(int node) const;
    // Metres from the start node to `node` (on the path) in the riding direction.
    float nodeDistance(int node) const;
    Vec3 nodePosition(int node) const;

    const AI_Path* path_ = nullptr;
    std::vector<float> along_;  // metres from node 0 to node k along the path
    int start_ = 0;
    int end_ = 0;
    int direction_ = 1;
    int next_ = 0;
    int resets_ = 0;
    int laps_ = 0;
    std::optional<double> finishTime_;
};

} // namespace skid

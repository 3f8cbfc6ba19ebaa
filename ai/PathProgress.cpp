/*
 * Turns reports of reached nodes into a rider's progress on a path, in either riding direction.
 * begin stores the running length up to each node, so a later distance is one subtraction times
 * the direction's sign. reach moves next_ on, and lastPassed, resetNode and distanceAlong derive
 * their answers from it, so begin has to come first.
 */
#include "ai/PathProgress.h"

#include <algorithm>

#include "ai/AI_Path.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace skid {

void PathProgress::begin(const AI_Path* path, int startIndex, int endIndex) {
    path_ = path;
    along_.clear();
    if (path_) {
        float sum = 0.0f;
        for (size_t k = 0; k < path_->nodes.size(); ++k) {
            if (k > 0) sum += glm::length(nodePosition(static_cast<int>(k)) - nodePosition(static_cast<int>(k) - 1));
            along_.push_back(sum);
        }
    }
    // On a path without nodes both become -1, and the ride then counts as neither started nor
    // finished.
    start_ = clampToPath(startIndex);
    end_ = clampToPath(endIndex);
    // The direction follows the level's own numbers, even where clamping made them meet.
    direction_ = directionOf(startIndex, endIndex);
    next_ = start_;
    resets_ = 0;
    laps_ = 0;
    finishTime_.reset();
}

void PathProgress::beginLap() { next_ = start_; }

bool PathProgress::reach(int node) {
    if (node < 0 || node >= nodeCount() || finished()) return false;
    // Riding from 10 down to 4 with next_ at 8, node 6 gives (6 - 8) * -1 = 2 and next_ becomes 5;
    // node 9 gives -1 and is refused.
    if ((node - next_) * direction_ < 0) return false;  // behind: progress never goes back
    next_ = node + direction_;
    if (finished()) {
        ++laps_;
        if (!finishTime_) finishTime_ = engine().time().timeSinceLevelLoad();
    }
    return true;
}

std::optional<int> PathProgress::lastPassed() const {
    if (nodeCount() == 0 || next_ == start_) return std::nullopt;
    return next_ - direction_;
}

int PathProgress::resetNode() const { return clampToPath(lastPassed().value_or(start_)); }

Vec3 PathProgress::headingAt(int node) const {
    const int at = clampToPath(node);
    if (nodeCount() < 2) return Vec3(0.0f);
    const int ahead = clampToPath(at + direction_);
    // At the far end the clamp makes ahead equal to at, so the segment leading up to it is used;
    // with two nodes or more that one exists.
    const Vec3 d = ahead != at ? nodePosition(ahead) - nodePosition(at) : nodePosition(at) - nodePosition(at - direction_);
    const float length = glm::length(d);
    return length > 0.0f ? d / length : Vec3(0.0f);
}

int PathProgress::clampToPath(int node) const {
    if (along_.empty()) return -1;
    return std::clamp(node, 0, nodeCount() - 1);
}

float PathProgress::nodeDistance(int node) const {
    if (along_.empty()) return 0.0f;
    const int k = clampToPath(node);
    // Reversed, with the start 50 m and the node 20 m from node 0: (20 - 50) * -1 = 30 m ridden.
    return (along_[static_cast<size_t>(k)] - along_[static_cast<size_t>(start_)]) * static_cast<float>(direction_);
}

Vec3 PathProgress::nodePosition(int node) const { return path_->nodes[static_cast<size_t>(node)]->transform().position(); }

float PathProgress::distanceAlong(const Vec3& position) const {
    if (along_.empty()) return 0.0f;
    const int to = targetNode();
    const int from = clampToPath(next_ - direction_);
    // Before the path's first node or past its last, both indices clamp to one node and there is
    // no segment to project onto.
    if (from == to) return nodeDistance(to);
    const Vec3 a = nodePosition(from);
    const Vec3 segment = nodePosition(to) - a;
    const float lengthSquared = glm::dot(segment, segment);
    const float t = lengthSquared > 0.0f ? clamp01(glm::dot(position - a, segment) / lengthSquared) : 0.0f;
    return lerp(nodeDistance(from), nodeDistance(to), t);
}

} // namespace skid

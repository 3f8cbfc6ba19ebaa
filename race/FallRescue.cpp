#include "race/FallRescue.h"

#include <algorithm>

#include "ai/AI_Path.h"
#include "platform/core/GameObject.h"

namespace skid {

namespace {
constexpr int kSearchWindow = 25;  // nodes either side of the last nearest one
}

int FallRescue::nearestNode() const {
    const int n = static_cast<int>(path->nodes.size());
    const bool everywhere = nearest_ < 0;
    const int from = everywhere ? 0 : std::max(0, nearest_ - kSearchWindow);
    const int to = everywhere ? n - 1 : std::min(n - 1, nearest_ + kSearchWindow);
    const Vec3 at = transform().position();
    int best = -1;
    float bestD = 0.0f;
    for (int i = from; i <= to; ++i) {
        const Vec3 d = path->nodes[static_cast<size_t>(i)]->transform().position() - at;
        const float flat = d.x * d.x + d.z * d.z;
        if (best < 0 || flat < bestD) {
            best = i;
            bestD = flat;
        }
    }
    return best;
}

void FallRescue::update() {
    if (!path || path->nodes.empty()) return;
    nearest_ = nearestNode();
    const Vec3 node = path->nodes[static_cast<size_t>(nearest_)]->transform().position();
    if (transform().position().y > node.y - fallDistance) return;
    const int n = static_cast<int>(path->nodes.size());
    const int ahead = std::clamp(nearest_ + direction, 0, n - 1);
    const int behind = std::clamp(nearest_ - direction, 0, n - 1);
    // Off and on again: the body leaves the world and comes back at rest where it is put.
    gameObject().setActive(false);
    transform().setPosition(node + Vec3(0.0f, 1.0f, 0.0f));
    const Vec3 look = ahead != nearest_ ? path->nodes[static_cast<size_t>(ahead)]->transform().position()
                                        : 2.0f * node - path->nodes[static_cast<size_t>(behind)]->transform().position();
    transform().lookAt(Vec3(look.x, node.y + 1.0f, look.z));
    gameObject().setActive(true);
}

} // namespace skid

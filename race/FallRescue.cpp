#include "race/FallRescue.h"

#include <algorithm>

#include "ai/AI_Path.h"
#include "ai/ClearSpot.h"
#include "ai/PathProgress.h"
#include "platform/core/GameObject.h"

namespace skid {

namespace {
Vec3 nodePosition(const PathProgress& p, int node) {
    return p.path()->nodes[static_cast<size_t>(node)]->transform().position();
}
} // namespace

void FallRescue::update() {
    // The ride's tracker may give the bike its progress after this component was added.
    if (!progress_) progress_ = gameObject().getComponent<PathProgress>();
    if (!progress_ || !progress_->path() || progress_->nodeCount() == 0) return;
    const int at = progress_->resetNode();
    const Vec3 node = nodePosition(*progress_, at);
    const float floor = std::min(node.y, nodePosition(*progress_, progress_->targetNode()).y) - fallDistance;
    if (transform().position().y > floor) return;
    // Off and on again: the body leaves the world and comes back at rest where it is put.
    gameObject().setActive(false);
    Vec3 heading = progress_->headingAt(at);
    heading.y = 0.0f;
    const Vec3 standing = ClearSpot::near(engine(), gameObject(), node + Vec3(0.0f, 1.0f, 0.0f), heading);
    transform().setPosition(standing);
    if (glm::length(heading) > 1e-4f) transform().lookAt(standing + heading);
    gameObject().setActive(true);
    progress_->countReset();
}

} // namespace skid

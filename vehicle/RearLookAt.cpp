#include "vehicle/RearLookAt.h"

#include "platform/core/Transform.h"

namespace skid {

void RearLookAt::update() {
    if (!target) return;
    const Vec3 along = transform().localPosition() - target->localPosition() + position;
    // No direction to look along (the target on top of it with no offset): it keeps its aim
    // rather than snapping to the parent's forward.
    if (!isFinite(along) || glm::dot(along, along) < 1e-12f) return;
    transform().setLocalRotation(lookRotation(along));
}

} // namespace skid

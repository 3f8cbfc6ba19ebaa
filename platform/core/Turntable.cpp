/*
 * Adds rate times scaled frame time to the local rotation.
 */
#include "platform/core/Turntable.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace skid {

void Turntable::update() {
    const float degrees = degreesPerSecond * engine().time().frameDelta;
    if (degrees == 0.0f || !isFinite(degrees)) return;
    Transform& t = transform();
    // The new turn multiplies on the left to act in the parent's frame; normalizing stops rounding
    // drift.
    t.setLocalRotation(glm::normalize(glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)) * t.localRotation()));
}

} // namespace skid

/*
 * Matches the trail's enabled state to the light's each frame, touching the renderer only when the
 * two differ.
 */
#include "vehicle/FollowLight.h"

#include "platform/render/Light.h"
#include "platform/render/TrailRenderer.h"

namespace skid {

void FollowLight::update() {
    if (!target || !tr) return;
    const bool shining = target->isActiveAndEnabled() && target->intensity > kMinIntensity;
    if (tr->enabled() != shining) tr->setEnabled(shining);
}

} // namespace skid

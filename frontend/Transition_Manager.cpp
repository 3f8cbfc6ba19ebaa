/*
 * Moves a camera through a list of transforms: onStart() places it on the first, and update()
 * picks the target and closes part of the gap each frame.
 */
#include "frontend/Transition_Manager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace skid {

const Transform* Transition_Manager::point(int32_t index) const {
    // Null covers an empty list and an index set out of range from outside.
    if (index < 0 || index >= static_cast<int32_t>(allPoints.size())) return nullptr;
    return allPoints[static_cast<size_t>(index)];
}

void Transition_Manager::onStart() {
    currentIndex = 0;
    const Transform* first = point(0);
    if (!theCam || !first) return;
    theCam->transform().setPosition(first->position());
    theCam->transform().setLocalEulerAngles(first->localEulerAngles());
}

void Transition_Manager::update() {
    if (!theCam || allPoints.empty()) return;
    const Input* in = engine().system<Input>();
    if (in && in->keyPressed(Key::N)) currentIndex = (currentIndex + 1) % static_cast<int32_t>(allPoints.size());
    const Transform* to = point(currentIndex);
    // A null target sends the tour back to index 0.
    if (!to) {
        currentIndex = 0;
        return;
    }
    Transform& cam = theCam->transform();
    // At lerpSpeed 10 a 0.02 s frame closes 0.2 of the gap; a 0.25 s frame would give 2.5, and the
    // cap lands it on the point.
    const float f = std::min(lerpSpeed * engine().time().frameDelta, 1.0f);
    const Vec3 e = cam.localEulerAngles();
    const Vec3 target = to->localEulerAngles();
    cam.setPosition(lerp(cam.position(), to->position(), f));
    cam.setLocalEulerAngles({lerpAngle(e.x, target.x, f), lerpAngle(e.y, target.y, f), lerpAngle(e.z, target.z, f)});
}

} // namespace skid

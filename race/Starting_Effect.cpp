#include "race/Starting_Effect.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace skid {

Transform* Starting_Effect::target() const {
    for (int i = std::min<int>(currentIndex, static_cast<int>(allPoints.size()) - 1); i >= 0; --i)
        if (allPoints[static_cast<size_t>(i)]) return allPoints[static_cast<size_t>(i)];
    return nullptr;
}

void Starting_Effect::NextPos() {
    ++currentIndex;
    if (countdownBeep) countdownBeep->play();
}

void Starting_Effect::onEnable() {
    currentIndex = 0;
    // Without points this is the scene being built, not a countdown starting.
    if (allPoints.empty() || !allPoints.front()) return;
    transform().setPosition(allPoints.front()->position());
    transform().setLocalEulerAngles(allPoints.front()->eulerAngles());
    if (countdownBeep) countdownBeep->play();
}

void Starting_Effect::onDisable() {
    // Switched off after its last point ("1"): that is "GO!", not a race left early.
    if (goBeep && currentIndex >= 2) goBeep->play();
}

void Starting_Effect::update() {
    const Transform* point = target();
    if (!point) return;
    const float f = clamp01(lerpSpeed * engine().time().deltaTime());
    const Vec3 at = transform().position();
    transform().setPosition(at + f * (point->position() - at));
    const Vec3 now = transform().eulerAngles(), goal = point->eulerAngles();
    transform().setEulerAngles(Vec3(lerpAngle(now.x, goal.x, f), lerpAngle(now.y, goal.y, f), lerpAngle(now.z, goal.z, f)));
}

} // namespace skid

#include "race/Obstacle_Triggers.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace skid {

void Obstacle_Triggers::onTriggerEnter(Collider& other) {
    // Every box of a bike enters on its own: only the first entry counts, and a target that
    // is already gone is never touched again.
    if (fired_ || !target || target->destroyed()) return;
    const Rigidbody* rider = other.attachedRigidbody();
    const GameObject& who = rider ? rider->gameObject() : other.gameObject();
    if (!who.compareTag("Player") && !other.gameObject().compareTag("Player")) return;
    fired_ = true;
    if (auto* body = target->getComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->addForce(body->mass * Vec3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    }
    GameObject* obstacle = target;
    invoke([obstacle, this] {
        if (target == obstacle && !obstacle->destroyed()) engine().destroy(*obstacle);
        target = nullptr;
    }, lifeTime);
}

} // namespace skid

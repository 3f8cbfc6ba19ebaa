#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace skid {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Components built this frame join the world lazily; answer as the next step will see it.
    if (world_) world_->syncIfDirty();
    return attached_;
}

void Collider::onEnable() {
    if (auto* world = engine().system<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

} // namespace skid

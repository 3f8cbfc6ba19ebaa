/*
 * Enters the joint in the physics world while it is enabled, takes it out on disable or
 * destruction, and records the rest pose as one frame per body.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace skid {

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::fixRest() {
    if (!connectedBody) return;
    const auto pose = [](const Transform& t) { return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()); };
    frameInOwn_ = ownFrame();
    // Read right to left: joint frame to this object, turned by `centre`, to world, to connected
    // body. Only this side carries `centre`, so the limits' zero lies at the turned pose.
    frameInConnected_ = glm::inverse(pose(connectedBody->transform())) * pose(transform()) * glm::mat4_cast(centre) *
                        frameInOwn_;
    restFixed_ = true;
}

void Joint::onEnable() {
    if (auto* world = engine().system<PhysicsWorld>()) world->addJoint(*this);
}

void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

} // namespace skid

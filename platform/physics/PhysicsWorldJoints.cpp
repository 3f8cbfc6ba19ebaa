// PhysicsWorld: joints between bodies. A joint's Bullet constraint lives only while both of
// its bodies are in the Bullet world and at least one of them moves freely.
#include <algorithm>

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace skid {

namespace {

// A frame in an object's frame moved into its Bullet body's centre-of-mass frame.
Mat4 inBodyFrame(const Mat4& objectFrame, const Rigidbody& body) {
    Mat4 m = objectFrame;
    m[3] -= Vec4(body.centerOfMass(), 0.0f);
    return m;
}

} // namespace

void PhysicsWorld::addJoint(Joint& j) {
    if (j.world_ == this) return;
    j.world_ = this;
    impl_->joints.push_back(&j);
    impl_->dirtyJointBodies = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (j.world_ != this) return;
    impl_->dropConstraint(j);
    j.world_ = nullptr;
    std::erase(impl_->joints, &j);
}

void PhysicsWorld::Impl::dropConstraint(Joint& j) {
    if (!j.constraint_) return;
    world.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.builtConnected_ = j.builtOwn_ = nullptr;
}

// Before a body's Bullet body goes, the constraints that hold it go.
void PhysicsWorld::Impl::dropJointsOf(const Rigidbody& body) {
    for (Joint* j : joints)
        if (j->constraint_ && (j->builtOwn_ == body.body_.get() || j->builtConnected_ == body.body_.get()))
            dropConstraint(*j);
}

void PhysicsWorld::Impl::syncJoints() {
    for (Joint* j : joints) {
        // The own body is looked up again only after bodies came or went (a full pass).
        if (dirtyJointBodies) j->ownBody_ = j->gameObject().getComponent<Rigidbody>();
        Rigidbody* own = j->ownBody_;
        Rigidbody* other = j->connectedBody;
        const auto usable = [&](const Rigidbody* b) { return b && b->world_ == owner && b->inWorld_ && b->body_; };
        const bool want = j->isActiveAndEnabled() && usable(own) && usable(other) && own != other &&
                          !(own->isKinematic && other->isKinematic);
        if (j->constraint_ && (!want || j->builtOwn_ != own->body_.get() || j->builtConnected_ != other->body_.get()))
            dropConstraint(*j);
        if (!want || j->constraint_) continue;
        if (!j->restFixed_) j->fixRest();  // nobody fixed it: the pose the two bodies have now
        j->constraint_ = j->makeConstraint(*other->body_, *own->body_, inBodyFrame(j->frameInConnected_, *other),
                                           inBodyFrame(j->frameInOwn_, *own));
        j->builtOwn_ = own->body_.get();
        j->builtConnected_ = other->body_.get();
        world.addConstraint(j->constraint_.get(), !j->enableCollision);
    }
    dirtyJointBodies = false;
}

} // namespace skid

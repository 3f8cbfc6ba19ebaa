/*
 * Drives one Bullet body and presents its motion in terms of the object's own origin, while Bullet
 * keeps the pose at the centre of mass. Enabling joins the physics world and disabling leaves it,
 * but the Bullet body may come later, so the force and move calls ask for it through ensureBody
 * and then cope with either case. With a body they act on it; without one they fall back on the
 * stored velocities or the transform. Setters, forces and moves refuse non-finite input, and one
 * warning flag is shared by all these checks. Kinematic bodies ignore forces and only record where
 * to go.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace skid {

// Defined here, where Bullet's headers make btRigidBody and btCompoundShape complete: the
// unique_ptr members need that to destroy them, and the header only forward-declares both.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world has to let go first, because body_ and compound_ are destroyed with the members
    // right after this destructor body.
    if (world_) world_->removeRigidbody(*this);
    // Pairs are kept by address: a body that comes later at the same address starts clean.
    if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->forgetIgnoredPairs(*this);
}

void Rigidbody::onEnable() {
    if (auto* world = engine().system<PhysicsWorld>()) world->addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeRigidbody(*this);
}

bool Rigidbody::finiteOrWarn(const Vec3& v, const char* what) const {
    if (isFinite(v)) return true;
    if (!warnedNonFinite_) {
        warnedNonFinite_ = true;
        log(std::string("Rigidbody on \"") + gameObject().name() + "\" ignored a non-finite " + what);
    }
    return false;
}

bool Rigidbody::finiteOrWarn(const Quat& q, const char* what) const {
    // A quaternion of almost no length is refused too, since normalising it would divide by nearly
    // zero.
    if (isFinite(q) && glm::length(q) > 1e-6f) return true;
    if (!warnedNonFinite_) {
        warnedNonFinite_ = true;
        log(std::string("Rigidbody on \"") + gameObject().name() + "\" ignored a non-finite " + what);
    }
    return false;
}

void Rigidbody::ensureBody() {
    if (!body_ && world_) world_->sync();
}

// The mass used for every conversion between force, impulse and velocity here. A zero, negative,
// tiny or non-finite mass counts as 1 kg, so divisions by it stay finite.
float Rigidbody::bulletMass() const {
    if (std::isfinite(mass) && mass > 1e-6f) return mass;
    if (!warnedNonFinite_) {
        warnedNonFinite_ = true;
        log("Rigidbody on \"" + gameObject().name() + "\" has an invalid mass; using 1 kg");
    }
    return 1.0f;
}

// ---- State --------------------------------------------------------------------------------
Vec3 Rigidbody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!finiteOrWarn(v, "velocity")) return;
    // Stored even when a body exists; velocity() reads this copy only while there is none.
    velocity_ = v;
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(toBt(v));
        // Setting zero does not wake the body, so code that keeps stopping a resting body lets it
        // stay asleep.
        if (glm::length(v) > 0.0f) body_->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finiteOrWarn(w, "angular velocity")) return;
    angularVelocity_ = w;
    if (body_ && !isKinematic) {
        body_->setAngularVelocity(toBt(w));
        // As with the linear velocity, only a real spin wakes the body.
        if (glm::length(w) > 0.0f) body_->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    if (!body_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off again. With an
    // offset of (0, 0.5, 0), no rotation and the body at y = 2, the object is at y = 1.5.
    return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * centerOfMass_;
}

Quat Rigidbody::rotation() const {
    return body_ ? glm::normalize(toGlm(body_->getWorldTransform().getRotation())) : transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return body_ ? toGlm(body_->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass_);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (!finiteOrWarn(local, "centre of mass")) return;
    if (local == centerOfMass_) return;
    if (body_) {
        // Same object pose, same motion: only the point the body turns about moves.
        const Vec3 objPos = position();
        const Quat q = rotation();
        const Vec3 oldCom = worldCenterOfMass();
        const Vec3 newCom = objPos + q * local;
        const Vec3 w = toGlm(body_->getAngularVelocity());
        // On a spinning body each point has its own velocity, so the new centre must take the one
        // it already had. With a spin of 2 rad/s about Z and the centre moved 1 m along X, this
        // adds 2 m/s along Y.
        const Vec3 v = toGlm(body_->getLinearVelocity()) + glm::cross(w, newCom - oldCom);
        btTransform pose = body_->getWorldTransform();
        pose.setOrigin(toBt(newCom));
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        if (!isKinematic) body_->setLinearVelocity(toBt(v));
    }
    if (compound_) {
        // Shift the children instead of rebuilding: the bike moves its centre every step.
        const btVector3 shift = toBt(centerOfMass_ - local);
        // Moving the centre from y = 0 to y = 0.2 moves each child by -0.2, which leaves the
        // colliders where they were in the world. Only the last child asks Bullet to recompute the
        // compound's bounds, so that is done once.
        for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
            btTransform child = compound_->getChildTransform(i);
            child.setOrigin(child.getOrigin() + shift);
            compound_->updateChildTransform(i, child, i + 1 == compound_->getNumChildShapes());
        }
        // No valid mass is -1, so the world sees a change and sets the mass up again; the inertia
        // depends on the centre.
        appliedMass_ = -1.0f;
    }
    // Assigned last, because position() and the child shift above still need the old offset.
    centerOfMass_ = local;
}

Vec3 Rigidbody::getPointVelocity(const Vec3& p) const {
    // A bad point falls back to the velocity of the centre of mass, without a warning.
    if (!isFinite(p)) return velocity();
    return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
    const std::array<bool, 3> want{x, y, z};
    if (want == freeze_) return;
    freeze_ = want;
    appliedMass_ = -1.0f;  // the world rebuilds the inverse inertia before the next step
}

// ---- Forces --------------------------------------------------------------------------------
void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    ensureBody();
    if (!finiteOrWarn(f, "force") || isKinematic) return;
    // Without a body the instant modes still add up in velocity_: an impulse of 10 N·s on 5 kg
    // gives 2 m/s. Force and Acceleration need a step to act over and are dropped.
    if (!body_) {
        if (mode == ForceMode::Impulse) velocity_ += f / bulletMass();
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    body_->activate(true);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(toBt(f)); break;
    // Bullet divides the force by the mass, so multiplying by it first leaves the acceleration
    // independent of mass.
    case ForceMode::Acceleration: body_->applyCentralForce(toBt(f * bulletMass())); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + toBt(f)); break;
    }
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) {
    if (!finiteOrWarn(f, "force")) return;
    // Turned into world axes first: on an object yawed +90° about Y, a push along local Z goes out
    // along world X.
    addForce(rotation() * f, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    ensureBody();
    if (!finiteOrWarn(f, "force") || !finiteOrWarn(p, "force position") || isKinematic) return;
    // With no body there is no inertia to turn, so the push acts as if at the centre.
    if (!body_) {
        addForce(f, mode);
        return;
    }
    body_->activate(true);
    // Bullet expects the lever arm from the centre of mass, in world axes, not a world point.
    const btVector3 rel = toBt(p - worldCenterOfMass());
    switch (mode) {
    case ForceMode::Force: body_->applyForce(toBt(f), rel); break;
    case ForceMode::Acceleration: body_->applyForce(toBt(f * bulletMass()), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(toBt(f), rel); break;
    // Passed as an impulse so that it also turns the body: 2 m/s on 3 kg becomes 6 N·s at that
    // point.
    case ForceMode::VelocityChange: body_->applyImpulse(toBt(f * bulletMass()), rel); break;
    }
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
    ensureBody();
    // Torque without a body is dropped in every mode; unlike addForce, nothing is added to the
    // stored velocity.
    if (!finiteOrWarn(t, "torque") || isKinematic || !body_) return;
    body_->activate(true);
    auto velocityChangeAsImpulse = [&](const Vec3& dw) {
        // Only the unfrozen part of dw can happen; apply it straight to the velocity.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        // The transposed basis takes the change into the body's axes, where the freezes are
        // defined; after the frozen parts are cleared, the basis takes it back to world axes.
        btVector3 local = basis.transpose() * toBt(dw);
        for (int i = 0; i < 3; ++i)
            if (freeze_[static_cast<size_t>(i)]) local[i] = 0.0f;
        body_->setAngularVelocity(body_->getAngularVelocity() + basis * local);
    };
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(toBt(t)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(toBt(t)); break;
    // One step's worth is added to the spin right away: 5 rad/s² with a 0.02 s step adds 0.1
    // rad/s.
    case ForceMode::Acceleration: velocityChangeAsImpulse(t * engine().time().fixedDeltaTime); break;
    case ForceMode::VelocityChange: velocityChangeAsImpulse(t); break;
    }
}

void Rigidbody::addRelativeTorque(const Vec3& t, ForceMode mode) {
    if (!finiteOrWarn(t, "torque")) return;
    addTorque(rotation() * t, mode);
}

// ---- Moves ---------------------------------------------------------------------------------
void Rigidbody::movePosition(const Vec3& p) {
    ensureBody();
    if (!finiteOrWarn(p, "position")) return;
    if (!body_) {
        transform().setPosition(p);
        return;
    }
    if (isKinematic) {
        kinematicPosition_ = p;
        // A target is a whole pose, so the missing half is filled with the current rotation. If a
        // target is already set, its rotation stays, and movePosition and moveRotation can be
        // called in either order.
        if (!hasKinematicTarget_) kinematicRotation_ = rotation();
        hasKinematicTarget_ = true;
        return;
    }
    btTransform pose = body_->getWorldTransform();
    pose.setOrigin(toBt(p + rotation() * centerOfMass_));
    body_->setWorldTransform(pose);
    // The interpolation pose is set as well, so that Bullet does not blend from the place the body
    // left.
    body_->setInterpolationWorldTransform(pose);
    transform().setPosition(p);
    // The transform now agrees with the body; left marked as changed, it would look like an
    // outside edit, which moveRotation prefers to the body's own position.
    transform().clearChanged();
}

void Rigidbody::moveRotation(const Quat& qIn) {
    ensureBody();
    if (!finiteOrWarn(qIn, "rotation")) return;
    const Quat q = glm::normalize(qIn);
    if (!body_) {
        transform().setRotation(q);
        return;
    }
    if (isKinematic) {
        kinematicRotation_ = q;
        // The mirror of movePosition: the position is filled in only when no target has been set
        // yet.
        if (!hasKinematicTarget_) kinematicPosition_ = position();
        hasKinematicTarget_ = true;
        return;
    }
    // Turn about the object's origin, as a transform rotation would.
    const Vec3 origin = transform().hasChanged() ? transform().position() : position();
    const btTransform pose = toBt(origin + q * centerOfMass_, q);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the orientation and would otherwise still belong to the
    // old one.
    body_->updateInertiaTensor();
    transform().setPositionAndRotation(origin, q);
    transform().clearChanged();
}

// ---- Sleep -----------------------------------------------------------------------------------
void Rigidbody::sleep() {
    ensureBody();
    if (!body_ || isKinematic) return;
    // Velocities are cleared before the state changes, so a body woken later does not carry on
    // with its old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

} // namespace skid

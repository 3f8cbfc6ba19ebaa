#pragma once
// A dynamic (or kinematic) Bullet body for its object. The colliders on the object and on
// child objects without their own Rigidbody form its compound shape.
//
// Units: kg, m, s; angular velocity in rad/s, world axes.
// drag: linear velocity loses drag·dt of itself per step (v *= max(0, 1 - drag·dt)), the same
// for angularDrag on angular velocity.
// Centre of mass: a local offset; the Bullet body sits at the centre of mass and the
// compound children are shifted by its negative, so the object's pose never jumps.
// Rotation freezes are about the body's LOCAL axes (the bike freezes local Z, its roll, and
// still yaws and pitches): the frozen axis gets zero inverse inertia in the body frame, which
// Bullet turns into world axes every step, and the angular velocity loses its component
// about that axis before and after each step. Torques and contact impulses about a frozen
// axis therefore do nothing; rotation about the other axes is untouched.
// A kinematic body without colliders stays out of the Bullet world: it touches nothing.
// Without a PhysicsWorld in the engine the component only keeps its values.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

class btRigidBody;
class btCompoundShape;

namespace skid {

class Collider;
class PhysicsWorld;
class WheelCollider;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // ---- Designer values; read by the world before every step.
    float mass = 1.0f;          // kg, > 0
    float drag = 0.0f;          // 1/s
    float angularDrag = 0.05f;  // 1/s
    bool interpolate = false;   // kept for the renderer; the step itself never interpolates
    bool useGravity = true;
    bool isKinematic = false;   // moved only by movePosition/moveRotation and its transform
    // Swept against the world each step: for small bodies that fly fast (a thrown rider).
    bool continuousCollision = false;
    // Below these speeds (m/s, rad/s) for 2 s the body falls asleep and costs nothing per
    // step; a jointed body (a ragdoll's limbs) never settles as still as a lone box.
    float sleepLinearVelocity = 0.05f;
    float sleepAngularVelocity = 0.05f;

    // ---- State
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;         // rad/s, world axes
    void setAngularVelocity(const Vec3& w);
    Vec3 position() const;                // the object's world position
    Quat rotation() const;                // the object's world rotation
    Vec3 worldCenterOfMass() const;
    Vec3 centerOfMass() const { return centerOfMass_; }  // local
    void setCenterOfMass(const Vec3& local);
    // Point velocity of the body at a world point (m/s).
    Vec3 getPointVelocity(const Vec3& worldPoint) const;

    // ---- Constraints
    void setFreezeRotation(bool x, bool y, bool z);
    bool freezeRotationX() const { return freeze_[0]; }
    bool freezeRotationY() const { return freeze_[1]; }
    bool freezeRotationZ() const { return freeze_[2]; }

    // ---- Forces; Force and Acceleration act over the next step, the others at once.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // ---- Moves. On a dynamic body they take effect at once and keep the velocity; on a
    // kinematic body the body travels there during the next step (pushing what it meets).
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    // ---- Sleep
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // The wheel colliders acting on this body, in the order they joined.
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    // The solid colliders of the compound, child index order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;

    bool finiteOrWarn(const Vec3& v, const char* what) const;
    bool finiteOrWarn(const Quat& q, const char* what) const;
    float bulletMass() const;
    // Builds the Bullet body now if the world has not yet (fresh bodies, first frame).
    void ensureBody();

    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    Vec3 centerOfMass_{0.0f};
    std::array<bool, 3> freeze_{false, false, false};
    // Values kept while no Bullet body exists.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // What the Bullet body was last set up with.
    float appliedMass_ = -1.0f;
    bool appliedKinematic_ = false;
    bool appliedGravity_ = true;
    std::array<float, 3> appliedDrag_{-1.0f, -1.0f, -1.0f};  // drag, angular drag, step
    bool appliedContinuous_ = false;
    int appliedLayer_ = -1;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    bool hasKinematicTarget_ = false;
    bool movedToTarget_ = false;  // this step's kinematic move came from movePosition/moveRotation
    Vec3 kinematicPosition_{0.0f};
    Quat kinematicRotation_{1, 0, 0, 0};
    mutable bool warnedNonFinite_ = false;
    // Motion at the start of the last step, for the relative velocity of new contacts.
    Vec3 preStepVelocity_{0.0f};
    Vec3 preStepAngularVelocity_{0.0f};
    Vec3 preStepCenter_{0.0f};
};

} // namespace skid

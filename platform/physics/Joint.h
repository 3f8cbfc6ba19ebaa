#pragma once
// A joint between this object's Rigidbody and a connected body (a ragdoll's child bone and its
// parent bone). The joint sits at `anchor` in this object's frame; `axis` and `normal` (both in
// this object's frame, at right angles) orient it. The joint's rest (its frame in the
// connected body) is the pose both bodies have at fixRest(), or else when its constraint is
// first made: a ragdoll fixes it in its bind pose, so a rider thrown from a crouch still has
// the knees and elbows of his bind pose, not of the crouch.
//
// The world makes the Bullet constraint only while both bodies are in it and at least one
// moves freely: a ragdoll riding as kinematic bones costs nothing, and one that is thrown gets
// its joints back at the next step. The two bodies never collide with each other unless
// enableCollision is set.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;
class btTypedConstraint;

namespace skid {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody = nullptr;
    Vec3 anchor{0.0f};             // m, this object's frame
    Vec3 axis{1.0f, 0.0f, 0.0f};   // twist axis of a cone, turning axis of a hinge
    Vec3 normal{0.0f, 1.0f, 0.0f}; // at right angles to axis: where the zero angle points
    // Where the limits centre: this object's turn (in its frame) away from its pose at the
    // rest. A shoulder whose arm mostly reaches forward centres its cone there.
    Quat centre{1.0f, 0.0f, 0.0f, 0.0f};
    bool enableCollision = false;

    // Whether the Bullet constraint exists now (both bodies in the world, one of them free).
    bool active() const { return constraint_ != nullptr; }
    // Takes the pose this object and the connected body have now, turned by `centre`, as the
    // joint's rest, and the joint's own frame from anchor, axis and normal as they are now.
    // Needs connectedBody.
    void fixRest();

protected:
    void onEnable() override;
    void onDisable() override;

    // The Bullet constraint between the two bodies, frames in each body's centre-of-mass frame.
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& connected, btRigidBody& own,
                                                              const Mat4& frameInConnected,
                                                              const Mat4& frameInOwn) const = 0;
    // The joint's frame in this object's frame from anchor, axis and normal; each kind of joint
    // says which of its axes is which.
    virtual Mat4 ownFrame() const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* ownBody_ = nullptr;  // this object's body, as the world last looked it up
    std::unique_ptr<btTypedConstraint> constraint_;
    const btRigidBody* builtConnected_ = nullptr;  // the Bullet bodies the constraint was made for
    const btRigidBody* builtOwn_ = nullptr;
    bool restFixed_ = false;
    Mat4 frameInConnected_{1.0f};  // object frames, fixed with the rest
    Mat4 frameInOwn_{1.0f};
};

} // namespace skid

#pragma once
// Base of every solid or trigger shape. A collider joins the compound shape of the nearest
// Rigidbody on its own object or a parent; with none it is static geometry. Triggers never
// push anything: they only report onTriggerEnter once per new overlapping pair.
//
// Designer fields (isTrigger and the shape values of the derived classes) may change at run
// time; the world picks the change up before its next step.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace skid {

class PhysicsWorld;
class Rigidbody;
class GroundTree;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or nullptr when static or outside a world.
    Rigidbody* attachedRigidbody() const;
    // Offset of the shape from the object's origin, in the object's local axes.
    virtual Vec3 shapeCenter() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

    // The values that define the shape; the world rebuilds it when they change.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;
    // A new Bullet shape for the current values at the object's scale; nullptr if invalid.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) = 0;
    // The world this collider is part of, if any.
    PhysicsWorld* world() const { return world_; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class GroundTree;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::uint64_t id_ = 0;            // registration order: fixes every iteration order
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
    int childIndex_ = -1;             // index in the attached body's compound, else -1
    btDbvtNode* groundLeaf_ = nullptr;  // its leaf in one of the world's GroundTrees (solids or triggers)
    const GroundTree* groundTree_ = nullptr;  // the tree that leaf is in
    ShapeKey builtKey_{};
    Vec3 builtScale_{1.0f};
    bool builtTrigger_ = false;
    int builtLayer_ = -1;             // layer the broadphase last filtered this object by
    bool warnedInvalid_ = false;
};

} // namespace skid

// Every concrete collider comes with the base, so one include serves game code.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

#pragma once
// The Bullet world of one Engine. Add it with engine.addSystem<PhysicsWorld>(); components
// find it through engine().system<PhysicsWorld>().
//
// One fixed step: pushes transforms that game code moved into Bullet (a teleport), runs the
// wheel colliders against the pre-step velocities, steps Bullet once by exactly dt, writes the
// body poses back to the transforms, then sends onTriggerEnter / onCollisionEnter for pairs
// that started touching in this step. Everything is iterated in registration order, so the
// same inputs give the same state.
//
// Layers: a pair collides unless the layer matrix says the two layers ignore each other;
// a body's compound uses its own object's layer, a static or trigger collider its object's.
// Ray casts test each collider's own object layer against the mask.
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace skid {

class Collider;
class Engine;
class Joint;
struct NearbyGround;
class Rigidbody;
class TriangleMeshCache;
class WheelCollider;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(Engine& engine, float dt) override;
    void sceneUnloaded(Engine& engine) override;
    // One step outside the loop (tests, tools). Same as the loop's fixed step.
    void step(float dt);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Closest hit along a ray; direction need not be unit length. Skips triggers unless asked.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& out, bool hitTriggers = false);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 LayerMask layerMask = kAllLayers, bool hitTriggers = false);
    // The same for a ray cast again and again near where it was (a crash probe's): `nearby`
    // keeps the static pieces round it between calls, so the world is searched only when the
    // ray leaves them. The hit is the one the plain ray finds.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask, RaycastHit& out,
                 bool hitTriggers, NearbyGround& nearby);

    // Two bodies that never touch each other, whatever their layers (a ragdoll and the vehicle it
    // rode on). Kept while both bodies live, also while they are out of the world.
    void setIgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore = true);
    // A body that goes away is forgotten by every pair it was in.
    void forgetIgnoredPairs(const Rigidbody& body);

    // Layer collision matrix; by default every layer collides with every layer.
    void setIgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    std::int64_t stepCount() const;
    // Makes components added or changed since the last step part of the world now.
    void sync();
    void syncIfDirty();

    btDiscreteDynamicsWorld& bulletWorld();
    // The triangle meshes' trees and grids made so far, kept across scene loads.
    TriangleMeshCache& triangleMeshes();

    // ---- Registration, called by the components themselves.
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);

    // For the wheels: closest solid hit below, skipping `ignore`'s colliders and every body
    // or collider on objects under it, back faces and normals more than maxSlopeDeg from `up`.
    // `nearby`, a wheel's own, keeps the static pieces round its last ray for the next.
    struct WheelCast {
        bool hit = false;
        float distance = 0.0f;
        Vec3 point{0.0f}, normal{0.0f};
        Collider* collider = nullptr;
        void* bulletObject = nullptr;
    };
    WheelCast castWheel(const Vec3& from, const Vec3& up, float length, const Rigidbody* ignore, float maxSlopeDeg,
                        NearbyGround* nearby = nullptr) const;

    struct Impl;

private:
    bool castAlong(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask, RaycastHit& out,
                   bool hitTriggers, NearbyGround* nearby);

    std::unique_ptr<Impl> impl_;
};

} // namespace skid

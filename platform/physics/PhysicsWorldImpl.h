#pragma once
// Internals of PhysicsWorld shared by its source files; not part of the public API.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/TransformWatcher.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConvexBoxAlgorithm.h"
#include "platform/physics/ConvexMeshAlgorithm.h"
#include "platform/physics/GroundTree.h"
#include "platform/physics/NearbyGround.h"
#include "platform/physics/TriangleMeshCache.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerPartsAlgorithm.h"

namespace skid {

class Joint;

namespace physics_detail {

// userIndex of our Bullet objects: what the userPointer points at.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

// A contact closer than this counts as touching (Bullet keeps points up to its breaking
// threshold, 2 cm, before it drops them).
inline constexpr float kTouchDistance = 0.005f;
// Sequential-impulse passes over the wheels of one body per step.
inline constexpr int kWheelIterations = 6;

// The collider's body as the world last filed it, without the lazy sync of the public getter
// (which must never run from inside a Bullet callback).
Rigidbody* rawAttached(const Collider& c);  // defined in PhysicsWorld.cpp

inline Collider* colliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const Rigidbody*>(obj->getUserPointer());
        const auto& list = body->colliders();
        if (list.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(list.size())) return list[static_cast<size_t>(childIndex)];
        return list.front();
    }
    return nullptr;
}

inline Rigidbody* bodyOf(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderObject) return rawAttached(*static_cast<Collider*>(obj->getUserPointer()));
    return nullptr;
}

inline int layerOf(const btCollisionObject* obj) {
    if (obj->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(obj->getUserPointer())->gameObject().layer();
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer())->gameObject().layer();
    return 0;
}

inline bool isTriggerObject(const btCollisionObject* obj) {
    return (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Pose of `t` relative to `base` (rotation and translation only).
inline void relativePose(const Transform& base, const Transform& t, Vec3& pos, Quat& rot) {
    if (&base == &t) {
        pos = Vec3(0.0f);
        rot = Quat(1, 0, 0, 0);
        return;
    }
    if (t.parent() == &base) {
        pos = t.localPosition() * base.lossyScale();
        rot = t.localRotation();
        return;
    }
    const Quat inv = glm::inverse(base.rotation());
    pos = inv * (t.position() - base.position());
    rot = glm::normalize(inv * t.rotation());
}

inline std::pair<const Rigidbody*, const Rigidbody*> bodyPair(const Rigidbody* a, const Rigidbody* b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

struct PairKey {
    std::uint64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// A trigger and a collider found overlapping this step without a contact manifold.
struct TriggerOverlap {
    PairKey key;
    Collider* a;
    Collider* b;
    Vec3 point;
};

struct ContactEvent {
    PairKey key;
    Collider* a;
    Collider* b;
    Vec3 point, normalOnB;  // normal points from b to a
};

} // namespace physics_detail

// The Bullet world and our registries. Sync, contacts and ray casts live in their own files.
struct PhysicsWorld::Impl : public btOverlapFilterCallback,
                            public TransformWatcher,
                            public physics_detail::TriggerOverlapSink {
    // Bullet walks every collision object each step for bounds and kinematic state. A
    // track's static pieces and triggers need neither (their bounds are set when they are
    // placed), so only our bodies are walked.
    class BodiesOnlyWorld : public btDiscreteDynamicsWorld {
    public:
        BodiesOnlyWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                        const std::vector<Rigidbody*>& bodies, const GroundTree& ground)
            : btDiscreteDynamicsWorld(d, b, s, c), bodies_(bodies), ground_(ground) {}

        void updateAabbs() override;
        void saveKinematicState(btScalar timeStep) override;
        // Bullet sweeps only convex bodies; ours are compounds (see PhysicsWorldSweep.cpp).
        void integrateTransforms(btScalar timeStep) override;

        // Static pieces and triggers live in the broadphase only, outside the list of objects
        // that Bullet's island pass walks every step (see addStatic).
        void addCollisionObject(btCollisionObject* o, int group, int mask) override;
        void removeCollisionObject(btCollisionObject* o) override;
        void removeRigidBody(btRigidBody* body) override;  // Bullet's skips the one above
        void addStatic(btCollisionObject& o);
        void removeStatic(btCollisionObject& o);

    protected:
        void calculateSimulationIslands() override;

    private:
        btVector3 sweptEnd(btRigidBody& body, btVector3 to);
        void staticSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         ConvexResultCallback& sweep) const;
        void fileInOrder(btCollisionObject& o);
        void dropFromOrder(btCollisionObject& o);

        const std::vector<Rigidbody*>& bodies_;
        const GroundTree& ground_;
        // Every object in the order Bullet's own list would hold it with the statics in it
        // (a removal moves the last one into the gap). The islands, and with them the order
        // in which the solver meets the contacts, follow the list's order of the bodies, so
        // the bodies are kept in this order to ride exactly as they would.
        // Each object's place in it is kept in the object (userIndex3, one past the place; 0 or
        // less when not filed), so a track's thousands of pieces come and go without a lookup.
        std::vector<btCollisionObject*> order_;
        bool reorder_ = false;
    };

    std::array<LayerMask, kLayerCount> collides{};
    std::vector<Rigidbody*> bodies;     // registration order
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    std::vector<Joint*> joints;
    bool dirtyJointBodies = true;  // a joint or a body came or went: look the joints' bodies up again
    // A body came or went since the last full pass: every collider looks up its body again.
    // Otherwise only those that moved in the hierarchy (which marks them changed) or are new.
    bool bodiesCameOrWent = true;
    // Between full passes only these are looked at: colliders that ride on a body or still
    // lack a shape (every step), and the static ones whose transform reported a move.
    std::vector<Collider*> riding;
    std::vector<Transform*> moved;
    // During a full pass, static pieces and triggers made anew wait here for their trees
    // until every piece is placed and bounded (see fileUnfiled).
    bool fileLater = false;
    std::vector<Collider*> unfiledGround, unfiledTriggers;
    std::uint64_t seenLayerChanges = ~std::uint64_t{0};
    std::vector<physics_detail::TriggerOverlap> triggerOverlaps;  // this step's, from the dispatcher

    // Trigger boxes against boxes need a yes or no, not contact points: answering those pairs
    // here spares Bullet's box-box manifolds for every node gate a bike rides through. A
    // body's other parts against a box trigger are answered by TriggerPartsAlgorithm.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* c, Impl& impl) : btCollisionDispatcher(c), impl_(impl) {
            setNearCallback(&Dispatcher::nearCallback);
        }

    private:
        static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
        Impl& impl_;
    };

    TriangleMeshCache meshes;  // before the colliders' shapes, which share its trees
    GroundTree ground;  // static solids, for the rays that skip triggers
    GroundTree staticTriggers;  // with the solids, for the rays that meet triggers
    // Bullet's default pools hold 4096 contact manifolds and algorithms (4.4 MB, most of a
    // headless ride's heap); a race has a few hundred pairs at most, and past the pool Bullet
    // takes more from the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    Dispatcher dispatcher{&config, *this};
    physics_detail::TriggerPartsAlgorithm::CreateFunc triggerParts{
        *config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), *this, false};
    physics_detail::TriggerPartsAlgorithm::CreateFunc triggerPartsSwapped{
        *config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE), *this, true};
    physics_detail::ConvexMeshAlgorithm::CreateFunc convexMesh{config};
    physics_detail::ConvexBoxAlgorithm::CreateFunc convexBox{static_cast<btConvexConvexAlgorithm::CreateFunc&>(
        *config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BodiesOnlyWorld world{&dispatcher, &broadphase, &solver, &config, bodies, ground};
    std::set<physics_detail::PairKey> touching;
    // Bodies that pass through each other (a thrown rider and his own bike), by component.
    std::set<std::pair<const Rigidbody*, const Rigidbody*>> ignoredPairs;
    std::uint64_t nextId = 1;
    std::int64_t steps = 0;
    bool dirty = true;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    PhysicsWorld* owner = nullptr;

    Impl() {
        collides.fill(kAllLayers);
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &triggerParts);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &triggerPartsSwapped);
        for (const int part : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE})
            dispatcher.registerCollisionCreateFunc(part, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexMesh);
        for (const int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
            dispatcher.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &convexBox);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &convexBox);
        }
        world.setGravity(toBt(gravity));
        world.getPairCache()->setOverlapFilterCallback(this);
        world.getSolverInfo().m_numIterations = 10;
    }

    void dismantle(Rigidbody& body);
    void syncAll(float h);
    void syncCollider(Collider& c, bool resolve);
    void syncMoved();
    void fileCollider(Collider& c);
    void unwatch(Collider& c);
    void addOwnObject(Collider& c);
    void fileUnfiled();
    void removeOwnObject(Collider& c);
    void transformMoved(Transform& t) override { moved.push_back(&t); }
    void refreshChildPoses(Rigidbody& body);
    void refreshLayers(bool full);
    void buildBody(Rigidbody& body);
    void applyBodySettings(Rigidbody& body, float h);
    void applyContinuousCollision(Rigidbody& body);
    void pushTransforms(bool full);
    void placeObject(Collider& c);
    void syncWheels();
    void stepWheels(float h);
    void writeBack();
    void freezeAngular(Rigidbody& body);
    void dispatchContacts();
    void syncJoints();
    void keepCentresInFront();
    void frontFaceRay(btCollisionWorld::ClosestRayResultCallback& ray) const;
    void dropConstraint(Joint& j);
    void dropJointsOf(const Rigidbody& body);
    // True when the pair is a trigger and boxes only: their overlaps are then recorded (from
    // a fresh test, or when the pair is at rest from what touched before).
    bool overlapBoxTrigger(const btCollisionObject* o0, const btCollisionObject* o1, bool test);
    void triggerPartOverlaps(const btCollisionObject& body, int part, const btCollisionObject& trigger,
                             const btVector3& at) override;
    Rigidbody* resolveBody(const Collider& c) const;
    static Vec3 pointVelocityBefore(const Collider& c, const Vec3& p);
    static Rigidbody* attachedOf(const Collider& c) { return c.attached_; }
    // A ray meets the ground tree (and, when it meets triggers, the static triggers' tree and
    // the triggers riding on bodies) and the bodies, never the broadphase; `nearby` (a
    // wheel's, a crash probe's) keeps the static pieces round the ray between calls.
    bool castRay(const Vec3& from, const Vec3& to, LayerMask mask, bool triggers, const btCollisionObject* ignore,
                 float minUpDot, const Vec3& up, bool backfaces, RaycastHit& out, const btCollisionObject** hitObject,
                 NearbyGround* nearby = nullptr) const;
    // Fills `nearby` anew unless the ray lies in its box and the trees are as they were.
    void keepNearby(NearbyGround& nearby, const Vec3& from, const Vec3& to, bool triggers) const;

    // Broadphase filter: something must move, a body never meets itself, layers may ignore.
    // Without a trigger, one side must also answer contacts: a kinematic obstacle standing
    // on the road would otherwise cost a penetration test against its triangles every step.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Rigidbody* b0 = physics_detail::bodyOf(o0);
        const Rigidbody* b1 = physics_detail::bodyOf(o1);
        if (!b0 && !b1) return false;
        if (b0 == b1) return false;
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() &&
            !physics_detail::isTriggerObject(o0) && !physics_detail::isTriggerObject(o1))
            return false;
        const int l0 = physics_detail::layerOf(o0), l1 = physics_detail::layerOf(o1);
        if (!maskHasLayer(collides[static_cast<size_t>(l0)], l1)) return false;
        return !(b0 && b1 && !ignoredPairs.empty() && ignoredPairs.count(physics_detail::bodyPair(b0, b1)));
    }
};

} // namespace skid

// PhysicsWorld: construction, registration, the step and the public queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/WheelCollider.h"

namespace skid {

using namespace physics_detail;

namespace physics_detail {
// Keeps the registries of bodies, colliders, wheels and joints, and runs the fixed step and the
// ray casts over them. Registering a component only files its pointer, gives it an id and marks
// the world dirty; the sync that opens a step, or comes before a public ray cast, then brings the
// Bullet world in line. A step syncs, notes the velocities, runs the wheels, steps Bullet, writes
// the poses back and sends the contact events last. The world does not own the components, so
// leaving it means cutting the pointers held on both sides.
Rigidbody* rawAttached(const Collider& c) { return PhysicsWorld::Impl::attachedOf(c); }
} // namespace physics_detail

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // Contact dispatch compares each collider's world_ with this pointer to tell whether it is
    // still registered.
    impl_->owner = this;
    // A track holds thousands of static pieces and triggers; only moving bodies need their
    // bounds refreshed each step.
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; any that did not are cut loose here.
    for (Joint* j : impl_->joints) {
        // Joints go first, while the Bullet bodies their constraints refer to are still in the
        // world.
        impl_->dropConstraint(*j);
        j->world_ = nullptr;
    }
    for (Collider* c : impl_->colliders) {
        impl_->unwatch(*c);
        if (c->object_) impl_->removeOwnObject(*c);
        c->world_ = nullptr;
        c->attached_ = nullptr;
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->inWorld_) impl_->world.removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->world_ = nullptr;
        b->colliders_.clear();
        b->wheels_.clear();
    }
    for (WheelCollider* w : impl_->wheels) {
        w->world_ = nullptr;
        w->body_ = nullptr;
    }
    // The filter is the Impl itself and reads its layer matrix and ignored pairs, so it is
    // unhooked before those members are destroyed.
    impl_->world.getPairCache()->setOverlapFilterCallback(nullptr);
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }
TriangleMeshCache& PhysicsWorld::triangleMeshes() { return impl_->meshes; }
std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    // A NaN or infinite vector is ignored and the old gravity stays.
    if (!isFinite(g)) return;
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    for (Rigidbody* b : impl_->bodies) b->appliedMass_ = -1.0f;  // re-applies gravity per body
}

void PhysicsWorld::setIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    // The broadphase filter reads only the row of the first object's layer, so both rows must
    // change or the answer would depend on the order of the pair. When a equals b both names refer
    // to one row, and the second write repeats the first.
    auto& ma = impl_->collides[static_cast<size_t>(a)];
    auto& mb = impl_->collides[static_cast<size_t>(b)];
    ma = ignore ? maskWithout(ma, b) : maskWith(ma, b);
    mb = ignore ? maskWithout(mb, a) : maskWith(mb, a);
    // Existing pairs of the two layers are dropped or found again at the next step.
    impl_->world.getBroadphase()->resetPool(&impl_->dispatcher);
    for (Rigidbody* body : impl_->bodies)
        if (body->inWorld_) impl_->world.refreshBroadphaseProxy(body->body_.get());
    for (Collider* c : impl_->colliders)
        if (c->object_) impl_->world.refreshBroadphaseProxy(c->object_.get());
}

void PhysicsWorld::setIgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    if (&a == &b) return;
    // The key is ordered by address, so (a, b) and (b, a) are one entry and either order can undo
    // the other.
    const auto key = bodyPair(&a, &b);
    if (ignore) impl_->ignoredPairs.insert(key);
    else impl_->ignoredPairs.erase(key);
    // Pairs the two already have are dropped or found again at the next step.
    for (const Rigidbody* r : {&a, &b})
        if (r->inWorld_) impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                r->body_->getBroadphaseHandle(), &impl_->dispatcher);
}

// The keys are bare pointers: a pair left behind would also apply to a later body built at the
// same address.
void PhysicsWorld::forgetIgnoredPairs(const Rigidbody& body) {
    std::erase_if(impl_->ignoredPairs, [&](const auto& p) { return p.first == &body || p.second == &body; });
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer out of range is answered as not colliding instead of being used as an index.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return maskHasLayer(impl_->collides[static_cast<size_t>(a)], b);
}

// ---- Registration ------------------------------------------------------------------------
void PhysicsWorld::addRigidbody(Rigidbody& body) {
    // Adding a body twice does nothing, so it stands in the list once and keeps its id.
    if (body.world_ == this) return;
    body.world_ = this;
    body.id_ = impl_->nextId++;
    // A body that joins (or rejoins) starts at rest where its transform stands.
    body.velocity_ = Vec3(0.0f);
    body.angularVelocity_ = Vec3(0.0f);
    body.shapeDirty_ = true;
    body.hasKinematicTarget_ = false;
    body.appliedMass_ = -1.0f;
    impl_->bodies.push_back(&body);
    impl_->dirty = true;
    impl_->dirtyJointBodies = true;
    // Colliders may have registered before their body, so the next sync has all of them look it up
    // again, not only the new or moved ones.
    impl_->bodiesCameOrWent = true;
}

void PhysicsWorld::removeRigidbody(Rigidbody& body) {
    if (body.world_ != this) return;
    // The constraints refer to the Bullet body, so they must go before it is taken out and freed.
    impl_->dropJointsOf(body);
    if (body.inWorld_) impl_->world.removeRigidBody(body.body_.get());
    body.inWorld_ = false;
    for (Collider* c : body.colliders_) {
        c->attached_ = nullptr;
        c->childIndex_ = -1;
    }
    // The body's own list does not hold its triggers, so all colliders are searched for pointers
    // to it.
    for (Collider* c : impl_->colliders)
        if (c->attached_ == &body) c->attached_ = nullptr;  // triggers of this body
    body.colliders_.clear();
    for (WheelCollider* w : body.wheels_) w->body_ = nullptr;
    body.wheels_.clear();
    // The Bullet body lets go of the compound before the compound is freed, so it never holds a
    // dangling shape.
    if (body.body_) body.body_->setCollisionShape(nullptr);
    body.compound_.reset();
    body.body_.reset();
    body.world_ = nullptr;
    std::erase(impl_->bodies, &body);
    impl_->dirty = true;
    impl_->dirtyJointBodies = true;
    impl_->bodiesCameOrWent = true;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    // Ids only go up and are not reused. A collider that leaves as 7 and returns as 12 makes the
    // key {3, 12}, which does not match an old {3, 7}, so its next touch counts as new.
    c.id_ = impl_->nextId++;
    c.attached_ = nullptr;
    impl_->colliders.push_back(&c);
    impl_->dirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    impl_->unwatch(c);
    if (c.object_) {
        // The object leaves the world before it is freed, since the broadphase holds a pointer to
        // it.
        impl_->removeOwnObject(c);
        c.object_.reset();
    }
    // The compound points at this collider's shape: take it apart before the shape goes.
    if (Rigidbody* body = c.attached_; body && c.childIndex_ >= 0) impl_->dismantle(*body);
    c.attached_ = nullptr;
    c.childIndex_ = -1;
    c.shape_.reset();
    c.world_ = nullptr;
    // A scene goes in the reverse of the order it came (the engine tears down from its last
    // object), so the search starts at the back: a track's thousands of pieces, one by one.
    if (const auto at = std::find(impl_->colliders.rbegin(), impl_->colliders.rend(), &c); at != impl_->colliders.rend())
        impl_->colliders.erase(std::next(at).base());
    impl_->dirty = true;
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.world_ == this) return;
    w.world_ = this;
    w.id_ = impl_->nextId++;
    impl_->wheels.push_back(&w);
    impl_->dirty = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (w.world_ != this) return;
    // The body lists its wheels too, so the link is cut on both sides.
    if (w.body_) std::erase(w.body_->wheels_, &w);
    w.body_ = nullptr;
    w.world_ = nullptr;
    std::erase(impl_->wheels, &w);
}


// ---- Public step and queries --------------------------------------------------------------
void PhysicsWorld::fixedStep(Engine&, float dt) { step(dt); }

// Contacts found after the unload count as new, not as going on from the old scene.
void PhysicsWorld::sceneUnloaded(Engine&) { impl_->touching.clear(); }

void PhysicsWorld::sync() {
    // No step is running here, so syncAll gets a fixed length in place of dt.
    const float h = 0.02f;
    impl_->syncAll(h);
    impl_->world.updateAabbs();
}

void PhysicsWorld::syncIfDirty() {
    if (impl_->dirty) sync();
}

void PhysicsWorld::step(float dt) {
    // A bad or zero dt is turned away before anything changes: the step count and the touching
    // pairs stay as they were.
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    Impl& w = *impl_;
    w.syncAll(dt);
    for (Rigidbody* body : w.bodies) {
        if (!body->inWorld_) continue;
        if (!body->isKinematic) w.freezeAngular(*body);
        // Taken after the sync and freezeAngular but before the wheels and the solver change them;
        // pointVelocityBefore builds the reported impact velocities from these three.
        body->preStepVelocity_ = toGlm(body->body_->getLinearVelocity());
        body->preStepAngularVelocity_ = toGlm(body->body_->getAngularVelocity());
        body->preStepCenter_ = toGlm(body->body_->getCenterOfMassPosition());
    }
    // The wheels cast against this step's poses (the bounds of bodies only: see BodiesOnlyWorld).
    w.world.updateAabbs();
    w.stepWheels(dt);
    w.triggerOverlaps.clear();
    // With 0 as the most substeps Bullet takes one step of the whole dt, neither saving up time
    // nor splitting it.
    w.world.stepSimulation(dt, 0, dt);
    w.keepCentresInFront();
    w.writeBack();
    ++w.steps;
    // Hooks may remove components, so they run once the loops over the registries are done and the
    // new poses are written back.
    w.dispatchContacts();
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& out, bool hitTriggers) {
    return castAlong(origin, direction, maxDistance, layerMask, out, hitTriggers, nullptr);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& out, bool hitTriggers, NearbyGround& nearby) {
    return castAlong(origin, direction, maxDistance, layerMask, out, hitTriggers, &nearby);
}

bool PhysicsWorld::castAlong(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                             RaycastHit& out, bool hitTriggers, NearbyGround* nearby) {
    if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) return false;
    const float len = glm::length(direction);
    if (len < 1e-9f) return false;
    syncIfDirty();
    // The direction is normalised first, so (0, 0, 5) with maxDistance 10 ends 10 away, not 50.
    const Vec3 to = origin + direction / len * maxDistance;
    // The dot of two unit vectors is at least -1, so a limit of -2 lets every slope through and
    // the up vector given here has no effect.
    return impl_->castRay(origin, to, layerMask, hitTriggers, nullptr, -2.0f, Vec3(0, 1, 0), true, out, nullptr, nearby);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           bool hitTriggers) {
    RaycastHit unused;
    return raycast(origin, direction, maxDistance, layerMask, unused, hitTriggers);
}

// Does not sync, unlike the public casts: step has synced before it runs the wheels. `up` must be
// of unit length, as it scales the ray and is what normals are measured against.
PhysicsWorld::WheelCast PhysicsWorld::castWheel(const Vec3& from, const Vec3& up, float length, const Rigidbody* ignore,
                                                float maxSlopeDeg, NearbyGround* nearby) const {
    WheelCast result;
    RaycastHit hit;
    const btCollisionObject* obj = nullptr;
    const btCollisionObject* self = (ignore && ignore->body_) ? ignore->body_.get() : nullptr;
    // The slope limit goes in as a cosine: 60 degrees gives 0.5, and a normal whose dot with `up`
    // is below that is passed over.
    if (!impl_->castRay(from, from - up * length, kAllLayers, false, self, std::cos(maxSlopeDeg * kDegToRad), up, false,
                        hit, &obj, nearby))
        return result;
    result.hit = true;
    result.distance = hit.distance;
    result.point = hit.point;
    result.normal = hit.normal;
    result.collider = hit.collider;
    result.bulletObject = const_cast<btCollisionObject*>(obj);
    return result;
}

} // namespace skid

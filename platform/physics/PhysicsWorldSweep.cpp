// PhysicsWorld: continuous collision for fast bodies. Bullet clamps the step of a fast body
// to its first hit only for convex shapes, and every body here is a compound. So the step's
// integration is ours: a body with continuousCollision that would move further than its
// threshold in one step sweeps a sphere of its swept radius from its centre of mass towards
// where it would go, against the static world (road, walls, kinematic obstacles), and moves
// only as far as the first hit, sliding along the surface for the rest of the step; the
// contact solver takes it from there next step. Bodies
// are never swept against other moving bodies, which also keeps a ragdoll's limbs from
// catching on each other.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/GridTriangleMeshShape.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace skid {

namespace {

constexpr btScalar kNoMove = 1e-5f;              // m: a body that stays put needs no ray
constexpr btScalar kCentreClearance = 0.002f;    // m a held centre stays in front of the face
constexpr int kSweepPasses = 3;                  // first surface, and two it slides into
constexpr btScalar kAllowedPenetration = 0.01f;  // m a step: gravity alone sinks a resting body 4 mm

struct StaticSweep : public btCollisionWorld::ClosestConvexResultCallback {
    StaticSweep(const btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
        : ClosestConvexResultCallback(from, to), me(self), pairCache(pairs) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->isStaticOrKinematicObject() || !other->hasContactResponse()) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // Layers and ignored pairs as for contacts.
        if (!pairCache.needsBroadphaseCollision(proxy, const_cast<btCollisionObject*>(me)->getBroadphaseHandle()))
            return false;
        GridTriangleMeshShape::treeFor(*other->getCollisionShape());
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from the surface, or along it sinking in no further than contacts let a
        // body sink, is no hit: it would hold a limb that slides over the road.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= -kAllowedPenetration) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    const btCollisionObject* me;
    btOverlappingPairCache& pairCache;
};

// The first front face of the static world on a body's way.
struct FrontFaceRay : public btCollisionWorld::ClosestRayResultCallback {
    FrontFaceRay(const btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
        : ClosestRayResultCallback(from, to), me(self), pairCache(pairs) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->isStaticOrKinematicObject() || !other->hasContactResponse()) return false;
        if (!pairCache.needsBroadphaseCollision(proxy, const_cast<btCollisionObject*>(me)->getBroadphaseHandle()))
            return false;
        GridTriangleMeshShape::treeFor(*other->getCollisionShape());
        return true;
    }
    const btCollisionObject* me;
    btOverlappingPairCache& pairCache;
};

} // namespace

void PhysicsWorld::Impl::BodiesOnlyWorld::integrateTransforms(btScalar h) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1.0f);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        body.predictIntegratedTransform(h, predicted);
        const btScalar threshold = body.getCcdSquareMotionThreshold();
        const btScalar motion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
        if (threshold > 0.0f && motion > threshold) predicted.setOrigin(sweptEnd(body, predicted.getOrigin()));
        body.proceedToTransform(predicted);
    }
}

// Up to the first surface, and the rest of the step along it (a limb pressed to a wall by
// its joint still slides, where stopping it dead would tear the joint), the slide swept in
// its turn: along the road into a wall is a second surface.
btVector3 PhysicsWorld::Impl::BodiesOnlyWorld::sweptEnd(btRigidBody& body, btVector3 to) {
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    btTransform from = body.getWorldTransform();
    for (int pass = 0; pass < kSweepPasses; ++pass) {
        StaticSweep sweep(&body, from.getOrigin(), to, *getBroadphase()->getOverlappingPairCache());
        btTransform end = from;
        end.setOrigin(to);
        staticSweep(sphere, from, end, sweep);
        if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) return to;
        const btVector3 move = to - from.getOrigin();
        const btVector3& n = sweep.m_hitNormalWorld;
        const btScalar f = sweep.m_closestHitFraction;
        from.setOrigin(from.getOrigin() + move * f);
        to = from.getOrigin() + (move - n * move.dot(n)) * (1.0f - f);
        body.setHitFraction(f);
    }
    return from.getOrigin();
}

// What Bullet's convexSweepTest does, without the walk of its broadphase: a sweep against the
// static world can only meet the static solids (the ground tree) and bodies that do not move
// by themselves.
void PhysicsWorld::Impl::BodiesOnlyWorld::staticSweep(const btConvexShape& shape, const btTransform& from,
                                                      const btTransform& to, ConvexResultCallback& sweep) const {
    btVector3 lo, hi;
    {
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
        btTransform turn = btTransform::getIdentity();
        turn.setRotation(from.getRotation());
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, lo, hi);
    }
    const auto visit = [&](btCollisionObject& o) {
        if (sweep.m_closestHitFraction == btScalar(0) || !sweep.needsCollision(o.getBroadphaseHandle())) return;
        objectQuerySingle(&shape, from, to, &o, o.getCollisionShape(), o.getWorldTransform(), sweep, 0.0f);
    };
    ground_.raycast(from.getOrigin(), to.getOrigin(), [&](const Collider* c) { visit(*c->object_); }, lo, hi);
    const GroundTree::Ray bounds(from.getOrigin(), to.getOrigin());
    for (const Rigidbody* b : bodies_) {
        const btBroadphaseProxy* proxy = b->inWorld_ ? b->body_->getBroadphaseHandle() : nullptr;
        if (proxy && b->body_->isStaticOrKinematicObject() && bounds.crosses(proxy->m_aabbMin - hi, proxy->m_aabbMax - lo))
            visit(*b->body_);
    }
}

// However slowly it moves, and whatever moved it (its velocity, the solver's push out of a
// contact, a joint's pull), the centre of a swept body never crosses the front of a static
// surface within a step: a thin sheet (a track's wall) has no inside for contacts to push a
// limb out of, so a limb pressed into one by the rest of the body would creep through it.
// The centre is put back just in front, and the part of the velocity that drove it in is gone.
// What Bullet's world ray test does for the ray, without the walk of its broadphase: only the
// static solids (the ground tree) and bodies that do not move by themselves can be hit.
void PhysicsWorld::Impl::frontFaceRay(btCollisionWorld::ClosestRayResultCallback& ray) const {
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(ray.m_rayFromWorld);
    to.setOrigin(ray.m_rayToWorld);
    const auto visit = [&](btCollisionObject& o) {
        if (ray.m_closestHitFraction == btScalar(0) || !ray.needsCollision(o.getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(from, to, &o, o.getCollisionShape(), o.getWorldTransform(), ray);
    };
    ground.raycast(ray.m_rayFromWorld, ray.m_rayToWorld, [&](const Collider* c) { visit(*c->object_); });
    const GroundTree::Ray bounds(ray.m_rayFromWorld, ray.m_rayToWorld);
    for (const Rigidbody* b : bodies) {
        const btBroadphaseProxy* proxy = b->inWorld_ ? b->body_->getBroadphaseHandle() : nullptr;
        if (proxy && b->body_->isStaticOrKinematicObject() && bounds.crosses(proxy->m_aabbMin, proxy->m_aabbMax))
            visit(*b->body_);
    }
}

void PhysicsWorld::Impl::keepCentresInFront() {
    for (Rigidbody* b : bodies) {
        if (!b->inWorld_ || !b->continuousCollision || b->isKinematic) continue;
        btRigidBody& body = *b->body_;
        if (!body.isActive()) continue;
        const btVector3 from = toBt(b->preStepCenter_);
        btTransform pose = body.getWorldTransform();
        if ((pose.getOrigin() - from).length2() < kNoMove * kNoMove) continue;
        FrontFaceRay ray(&body, from, pose.getOrigin(), *world.getBroadphase()->getOverlappingPairCache());
        frontFaceRay(ray);
        if (!ray.hasHit()) continue;
        const btVector3 n = ray.m_hitNormalWorld;
        pose.setOrigin(ray.m_hitPointWorld + n * kCentreClearance);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        const btVector3 v = body.getLinearVelocity();
        if (v.dot(n) < 0.0f) body.setLinearVelocity(v - n * v.dot(n));
    }
}

} // namespace skid

// PhysicsWorld: continuous collision for fast bodies. Bullet clamps the step of a fast body
// to its first hit only for convex shapes, and every body here is a compound. So the step's
// integration is ours: a body with continuousCollision that would move further than its
// threshold in one step sweeps a sphere of its swept radius from its centre of mass towards
// where it would go, against the static world (road, walls, kinematic obstacles), and moves
// only as far as the first hit; the contact solver takes it from there next step. Bodies
// are never swept against other moving bodies, which also keeps a ragdoll's limbs from
// catching on each other.
#include "platform/physics/PhysicsWorldImpl.h"

namespace skid {

namespace {

struct StaticSweep : public btCollisionWorld::ClosestConvexResultCallback {
    StaticSweep(const btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
        : ClosestConvexResultCallback(from, to), me(self), pairCache(pairs) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->isStaticOrKinematicObject() || !other->hasContactResponse()) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // Layers and ignored pairs as for contacts.
        return pairCache.needsBroadphaseCollision(proxy, const_cast<btCollisionObject*>(me)->getBroadphaseHandle());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from (or along) the surface is no hit: it would hold the body back.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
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
        if (threshold > 0.0f && motion > threshold) {
            btSphereShape sphere(body.getCcdSweptSphereRadius());
            StaticSweep sweep(&body, body.getWorldTransform().getOrigin(), predicted.getOrigin(),
                              *getBroadphase()->getOverlappingPairCache());
            btTransform to = predicted;
            to.setBasis(body.getWorldTransform().getBasis());
            convexSweepTest(&sphere, body.getWorldTransform(), to, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < 1.0f) {
                body.setHitFraction(sweep.m_closestHitFraction);
                body.predictIntegratedTransform(h * sweep.m_closestHitFraction, predicted);
                body.setHitFraction(0.0f);
            }
        }
        body.proceedToTransform(predicted);
    }
}

} // namespace skid

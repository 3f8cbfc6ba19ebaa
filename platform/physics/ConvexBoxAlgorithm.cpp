/*
 * Saves GJK work for round shapes near a box. CreateFunc places the algorithm in the dispatcher's
 * memory, and its first run goes straight to Bullet, which creates the manifold. Later runs
 * measure the distance first, then either refresh the stored points and stop, or hand over to
 * Bullet as before.
 */
#include "platform/physics/ConvexBoxAlgorithm.h"

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/Obb.h"

namespace skid::physics_detail {

btCollisionAlgorithm* ConvexBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    // A manifold shared with the caller is not this algorithm's to refresh.
    if (ci.m_manifold) return bullets_.CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexBoxAlgorithm));
    // The null manifold makes the base class create and own one on its first run.
    return new (mem) ConvexBoxAlgorithm(nullptr, ci, body0, body1, bullets_.m_pdSolver, bullets_.m_numPerturbationIterations,
                                        bullets_.m_minimumPointsPerturbationThreshold);
}

void ConvexBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo& info, btManifoldResult* result) {
    // The first run makes the manifold, as Bullet's does.
    if (auto* manifold = const_cast<btPersistentManifold*>(getManifold())) {
        // The pair is registered in both orders, so the box is found by its shape type.
        const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper& round = boxFirst ? *body1 : *body0;
        const btCollisionObjectWrapper& box = boxFirst ? *body0 : *body1;
        const float distance = gjkDistance(*round.getCollisionShape(), round.getWorldTransform(),
                                           static_cast<const btBoxShape&>(*box.getCollisionShape()), box.getWorldTransform());
        // The bound adds kSureApart to the distances within which Bullet would still keep a point,
        // so borderline cases go to the full algorithm.
        if (distance > manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold + kSureApart) {
            // The refresh works on the result's manifold, so that must be set first. Points that
            // have drifted apart are dropped even though GJK is skipped.
            result->setPersistentManifold(manifold);
            result->refreshContactPoints();
            return;
        }
    }
    btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
}

// The pool hands out blocks the size of Bullet's largest algorithm.
static_assert(sizeof(ConvexBoxAlgorithm) == sizeof(btConvexConvexAlgorithm));

} // namespace skid::physics_detail

/*
 * Collides a convex part with a triangle mesh, sparing GJK the triangles that are clearly out of
 * reach. processCollision describes a box, sphere or capsule as a PartCore in the mesh's frame and
 * lends it to triangles_ for one walk over the mesh. For each triangle within the part's bounds,
 * processTriangle asks clearOf and passes on to Bullet what it cannot rule out. The contacts
 * collect in one manifold, refreshed after the walk.
 */
#include "platform/physics/ConvexMeshAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/physics/Obb.h"

namespace skid::physics_detail {

// A separating axis test: one axis with a gap wider than reach proves the triangle is clear. False
// only means that no tested axis showed such a gap; box edges against triangle edges are not
// tried, so GJK still decides.
bool PartCore::clearOf(const btVector3* t) const {
    const btVector3 e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    btVector3 n = e[0].cross(e[1]);
    const float n2 = n.length2();
    // Written as a negation so that NaN also ends up here.
    if (!(n2 > 1e-12f)) return false;  // a sliver: GJK decides
    n /= std::sqrt(n2);
    const bool box = shapeType == BOX_SHAPE_PROXYTYPE;
    // The axis must have unit length, or the gap could not be compared with reach. If the triangle
    // spans 0 to 1, the core 1.3 to 2 and reach is 0.2, the gap of 0.3 proves them apart.
    auto apart = [&](const btVector3& axis) {
        const float a = axis.dot(t[0]), b = axis.dot(t[1]), c = axis.dot(t[2]);
        const float triLo = std::min({a, b, c}), triHi = std::max({a, b, c});
        float lo, hi;
        if (box) {
            const float mid = axis.dot(centre);
            const float r = half[0] * std::fabs(axis.dot(axes.getColumn(0))) +
                            half[1] * std::fabs(axis.dot(axes.getColumn(1))) +
                            half[2] * std::fabs(axis.dot(axes.getColumn(2)));
            lo = mid - r;
            hi = mid + r;
        } else {
            // Only the core segment is projected; Bullet keeps the radius of a sphere or capsule
            // as its margin, which reach already includes.
            const float p = axis.dot(end0), q = axis.dot(end1);
            lo = std::min(p, q);
            hi = std::max(p, q);
        }
        return triLo - hi > reach || lo - triHi > reach;
    };
    if (apart(n)) return true;
    for (const btVector3& edge : e) {
        const float len2 = edge.length2();
        // This axis lies in the triangle's plane, square to the edge, and catches parts beside the
        // triangle. n is a unit vector, so dividing by the edge length normalises the product.
        if (len2 > 1e-12f && apart(n.cross(edge) / std::sqrt(len2))) return true;
    }
    if (box)
        for (int k = 0; k < 3; ++k)
            if (apart(axes.getColumn(k))) return true;
    return false;
}

ConvexMeshAlgorithm::CreateFunc::CreateFunc(btCollisionConfiguration& config)
    : poolElementSize_(config.getCollisionAlgorithmPool()->getElementSize()) {}

btCollisionAlgorithm* ConvexMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
    // The dispatcher frees a block that is not its pool's to the heap.
    void* mem = static_cast<int>(sizeof(ConvexMeshAlgorithm)) <= poolElementSize_
                    ? ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexMeshAlgorithm))
                    : btAlignedAlloc(sizeof(ConvexMeshAlgorithm), 16);
    return new (mem) ConvexMeshAlgorithm(ci, body0, body1);
}

// The false tells Bullet's callback that the pair is not swapped: body0 is the convex part and
// body1 the mesh, as processCollision expects. The callback creates the manifold here.
ConvexMeshAlgorithm::ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), triangles_(ci.m_dispatcher1, body0, body1, false) {}

// As Bullet's convex-concave algorithm does it, with the part's core handed to the triangles.
void ConvexMeshAlgorithm::processCollision(const btCollisionObjectWrapper* convex,
                                           const btCollisionObjectWrapper* mesh, const btDispatcherInfo& info,
                                           btManifoldResult* result) {
    const btCollisionShape& shape = *convex->getCollisionShape();
    if (!mesh->getCollisionShape()->isConcave() || !shape.isConvex()) return;
    const auto& concave = *static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    const btScalar triangleMargin = concave.getMargin();
    result->setPersistentManifold(triangles_.m_manifoldPtr);
    // Computes the part's bounds in the mesh's frame, which the triangle walk below relies on.
    triangles_.setTimeStepAndCounters(triangleMargin, info, convex, mesh, result);
    triangles_.m_manifoldPtr->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());

    PartCore core;
    core.shapeType = shape.getShapeType();
    if (isBoxSphereOrCapsule(core.shapeType)) {
        // Triangles arrive in mesh coordinates, so the part is moved there once. With no rotation,
        // a mesh at x = 10 and a part at x = 12 give centre x = 2.
        const btTransform pose = mesh->getWorldTransform().inverse() * convex->getWorldTransform();
        core.centre = pose.getOrigin();
        core.axes = pose.getBasis();
        roundCore(shape, pose, core.end0, core.end1);
        if (core.shapeType == BOX_SHAPE_PROXYTYPE)
            core.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
        // GJK adds a point only within the manifold's breaking threshold of touching.
        core.reach = triangles_.m_manifoldPtr->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold +
                     shape.getMargin() + triangleMargin + kSureApart;
        triangles_.core = &core;
    }
    concave.processAllTriangles(&triangles_, triangles_.getAabbMin(), triangles_.getAabbMax());
    // core is a local, so the pointer must not outlive this call.
    triangles_.core = nullptr;
    result->refreshContactPoints();
    triangles_.clearWrapperData();
}

void ConvexMeshAlgorithm::Triangles::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    // Other convex shapes have no core, and all their triangles go to GJK.
    if (core && core->clearOf(triangle)) return;
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
}

void ConvexMeshAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    if (triangles_.m_manifoldPtr) out.push_back(triangles_.m_manifoldPtr);
}

} // namespace skid::physics_detail

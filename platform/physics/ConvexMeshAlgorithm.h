#pragma once
// A box, sphere or capsule against a triangle mesh: Bullet's own convex-concave algorithm,
// with one step more. Bullet runs GJK for every triangle whose bounds meet the part's box;
// most of them (the road under a limb lying on a wall, the wall beside a bike's chassis) lie
// further from the part than the manifold keeps points, so GJK adds nothing. Those are told
// apart first by a few separating axes and skipped: what reaches the manifold is the same,
// point for point, in the same order. Internal to platform/physics.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

class btCollisionConfiguration;

namespace skid::physics_detail {

// A convex part in the mesh's frame, as GJK sees it: its core (a box without its margin, a
// segment, a point) and how far from it a triangle may lie before no point can come of it.
struct PartCore {
    int shapeType = 0;
    btVector3 centre{0, 0, 0};
    btMatrix3x3 axes;  // a box's
    btVector3 half{0, 0, 0};  // a box's, without its margin
    btVector3 end0{0, 0, 0}, end1{0, 0, 0};  // a capsule's segment; a sphere's centre twice
    float reach = 0.0f;

    // True when an axis separates the core from the triangle by more than `reach`.
    bool clearOf(const btVector3* triangle) const;
};

class ConvexMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // For a box, sphere or capsule (body 0) against a triangle mesh (body 1).
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionConfiguration& config);
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        int poolElementSize_;
    };

    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // the world's steps are discrete; its own sweeps keep fast bodies out
    }
    void getAllContactManifolds(btManifoldArray& out) override;

private:
    struct Triangles : public btConvexTriangleCallback {
        using btConvexTriangleCallback::btConvexTriangleCallback;
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;
        const PartCore* core = nullptr;
    };

    Triangles triangles_;
};

} // namespace skid::physics_detail

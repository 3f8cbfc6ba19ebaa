#pragma once
// A sphere or capsule against a box: Bullet's own GJK algorithm, passed over on the steps
// where the two lie further apart than its manifold keeps points (a thrown limb beside a
// barrier it does not touch, whose bounds still meet the barrier's). GJK would add nothing
// then; the manifold's old points are refreshed as after any GJK. Internal to platform/physics.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace skid::physics_detail {

class ConvexBoxAlgorithm : public btConvexConvexAlgorithm {
public:
    // Registered for sphere and capsule against box and back; `bullets` is Bullet's own for
    // those pairs, whose solver and settings it shares.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexConvexAlgorithm::CreateFunc& bullets) : bullets_(bullets) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btConvexConvexAlgorithm::CreateFunc& bullets_;
    };

    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
};

} // namespace skid::physics_detail

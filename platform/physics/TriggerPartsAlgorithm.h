#pragma once
// A body's compound against a box trigger, answered with the world's own overlap tests
// instead of a contact manifold per part from Bullet's GJK; internal to platform/physics.
//
// A trigger pair makes no contact response, but Bullet's manifolds of every pair share one
// array, a released manifold's place is filled with the last one, and the solver meets the
// contacts of the pairs that do respond in that array's order. So this algorithm takes and
// gives back a (pointless, empty) manifold for each part exactly when Bullet's compound
// algorithm and its children would: the array, and with it every ride, stays as it was.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCompoundShape;
class btPersistentManifold;

namespace skid::physics_detail {

// Where a trigger pair's overlaps go: `part` is the child of `body`'s compound (as a
// manifold's shape index names it) found overlapping `trigger` this step.
class TriggerOverlapSink {
public:
    virtual void triggerPartOverlaps(const btCollisionObject& body, int part, const btCollisionObject& trigger,
                                     const btVector3& at) = 0;

protected:
    ~TriggerOverlapSink() = default;
};

class TriggerPartsAlgorithm : public btCollisionAlgorithm {
public:
    // Registered for compound against box and box against compound; pairs it does not answer
    // (no trigger, a part other than a box, sphere or capsule) go to Bullet's own `fallback`.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        CreateFunc(btCollisionAlgorithmCreateFunc& fallback, TriggerOverlapSink& sink, bool swapped)
            : fallback_(fallback), sink_(sink) {
            m_swapped = swapped;
        }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc& fallback_;
        TriggerOverlapSink& sink_;
    };

    TriggerPartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, bool swapped, TriggerOverlapSink& sink);
    ~TriggerPartsAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& out) override;

    // A step in which the pair was not looked at (both at rest): Bullet's manifolds would
    // keep their points, so what overlapped still does.
    void reportKept() const;

    // True when a compound's parts are all ones this algorithm answers.
    static bool answers(const btCompoundShape& compound);

private:
    // One per child of the compound, as Bullet's compound algorithm keeps a child algorithm:
    // `live` while that would exist, `manifold` the one it would own; `touching` what this
    // step found, `apart` that the bounds no longer meet.
    struct Part {
        bool live = false;
        bool touching = false;
        bool apart = false;
        btPersistentManifold* manifold = nullptr;
        btVector3 at{0, 0, 0};
    };

    void makeParts(const btCompoundShape& compound);
    void makePart(Part& part, int shapeType);
    void dropPart(Part& part);
    void dropParts();

    btAlignedObjectArray<Part> parts_;
    TriggerOverlapSink& sink_;
    const btCollisionObject* body_;
    const btCollisionObject* trigger_;
    // Bullet's own compound algorithm, once the compound was rebuilt with a part this one
    // does not answer.
    btCollisionAlgorithm* fallback_ = nullptr;
    int revision_ = 0;
    bool swapped_;
};

} // namespace skid::physics_detail

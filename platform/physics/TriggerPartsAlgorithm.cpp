/*
 * Tests a compound's parts one by one against a box when at least one of the two is a trigger, and
 * reports overlaps to a sink instead of making contact points. The factory decides per pair
 * whether this applies and otherwise hands the pair to Bullet's own algorithm. Each
 * processCollision run refreshes the state kept per part, and reportKept can repeat the last
 * result without testing again. Manifolds are taken and released at the moments Bullet's compound
 * algorithm would do so. If the compound is rebuilt into something unsuitable, the pair switches
 * to Bullet's algorithm for good.
 */
#include "platform/physics/TriggerPartsAlgorithm.h"

#include <algorithm>
#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/Obb.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace skid::physics_detail {

namespace {

bool isTrigger(const btCollisionObjectWrapper* w) { return isTriggerObject(w->getCollisionObject()); }

Obb boxAt(const btTransform& pose, const btVector3& half) {
    return Obb{pose.getOrigin(), pose.getBasis(), half};
}

// What Bullet's contact of a part with the trigger box would say: boxes touch where they
// overlap at all (its box-box test reports nothing short of that); a sphere or a capsule
// where GJK's distance, between the cores less both margins, is within `touch`.
bool partTouches(const btCollisionShape& part, const btTransform& pose, const btBoxShape& trigger,
                 const btTransform& triggerPose, float touch) {
    if (part.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(part);
        return boxAt(pose, box.getHalfExtentsWithMargin())
            .overlaps(boxAt(triggerPose, trigger.getHalfExtentsWithMargin()), 0.0f);
    }
    return gjkDistance(part, pose, trigger, triggerPose) <= touch;
}

} // namespace

btCollisionAlgorithm* TriggerPartsAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet may pass the pair either way round; m_swapped says that the compound comes second.
    const btCollisionObjectWrapper* compound = m_swapped ? body1 : body0;
    const btCollisionObjectWrapper* other = m_swapped ? body0 : body1;
    const auto& shape = *static_cast<const btCompoundShape*>(compound->getCollisionShape());
    // All three must hold to go on: a trigger in the pair, a box as the other shape, and a
    // compound that answers() accepts.
    if ((!isTrigger(compound) && !isTrigger(other)) || other->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        !answers(shape))
        return fallback_.CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerPartsAlgorithm));
    // Built in the dispatcher's pool, so it is never deleted: its destructor is called and the
    // block goes back to the pool.
    return new (mem) TriggerPartsAlgorithm(ci, body0, body1, m_swapped, sink_);
}

bool TriggerPartsAlgorithm::answers(const btCompoundShape& compound) {
    // A compound with a tree of its parts makes Bullet meet them in the tree's order.
    if (compound.getDynamicAabbTree()) return false;
    // One part of another type rules out the whole compound; a compound without parts passes and
    // simply reports nothing.
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!isBoxSphereOrCapsule(compound.getChildShape(i)->getShapeType())) return false;
    return true;
}

// The pool hands out blocks the size of Bullet's largest algorithm.
static_assert(sizeof(TriggerPartsAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

TriggerPartsAlgorithm::TriggerPartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, bool swapped,
                                             TriggerOverlapSink& sink)
    : btCollisionAlgorithm(ci), sink_(sink), body_(nullptr), trigger_(nullptr), swapped_(swapped) {
    const btCollisionObjectWrapper* compound = swapped ? body1 : body0;
    body_ = compound->getCollisionObject();
    trigger_ = (swapped ? body0 : body1)->getCollisionObject();
    const auto& shape = *static_cast<const btCompoundShape*>(compound->getCollisionShape());
    // Remembered so that processCollision notices when children were added, removed or moved.
    revision_ = shape.getUpdateRevision();
    makeParts(shape);
}

TriggerPartsAlgorithm::~TriggerPartsAlgorithm() {
    if (fallback_) {
        // The fallback was also built in a pool block, so it is destroyed by hand before the block
        // is returned.
        fallback_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    dropParts();
}

// Bullet's compound algorithm makes a child algorithm for every part up front; a box-box
// one takes its manifold at once, a convex one the first time it is run.
void TriggerPartsAlgorithm::makeParts(const btCompoundShape& compound) {
    parts_.resize(compound.getNumChildShapes());
    for (int i = 0; i < parts_.size(); ++i) makePart(parts_[i], compound.getChildShape(i)->getShapeType());
}

// Marks the part as one whose algorithm exists in Bullet's terms. Only a box takes a manifold
// here, and only if the dispatcher lets the two bodies collide; spheres and capsules get theirs in
// processCollision.
void TriggerPartsAlgorithm::makePart(Part& part, int shapeType) {
    part = Part{};
    part.live = true;
    if (shapeType == BOX_SHAPE_PROXYTYPE && m_dispatcher->needsCollision(body_, trigger_))
        part.manifold = m_dispatcher->getNewManifold(body_, trigger_);
}

void TriggerPartsAlgorithm::dropPart(Part& part) {
    if (part.manifold) m_dispatcher->releaseManifold(part.manifold);
    // Resetting the part forgets the released manifold, so it is not released a second time.
    part = Part{};
}

void TriggerPartsAlgorithm::dropParts() {
    for (int i = 0; i < parts_.size(); ++i)
        if (parts_[i].live) dropPart(parts_[i]);
}

void TriggerPartsAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                             btManifoldResult* result) {
    // Once set, the fallback serves this pair until the algorithm is destroyed, even if the
    // compound later becomes suitable again.
    if (fallback_) {
        fallback_->processCollision(body0, body1, info, result);
        return;
    }
    const btCollisionObjectWrapper* compoundWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* triggerWrap = swapped_ ? body0 : body1;
    const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    if (compound.getUpdateRevision() != revision_) {
        // Rebuilt: every part's algorithm goes and comes again, as in Bullet's.
        dropParts();
        revision_ = compound.getUpdateRevision();
        if (!answers(compound)) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            // No manifold is shared with the fallback; the parts' own were released above.
            ci.m_manifold = nullptr;
            fallback_ = new (m_dispatcher->allocateCollisionAlgorithm(sizeof(btCompoundCollisionAlgorithm)))
                btCompoundCollisionAlgorithm(ci, body0, body1, swapped_);
            fallback_->processCollision(body0, body1, info, result);
            return;
        }
        makeParts(compound);
    }
    const auto& trigger = *static_cast<const btBoxShape*>(triggerWrap->getCollisionShape());
    const btTransform& triggerPose = triggerWrap->getWorldTransform();
    btVector3 triggerMin, triggerMax;
    trigger.getAabb(triggerPose, triggerMin, triggerMax);
    const btScalar extra = result->m_closestPointDistanceThreshold;
    const btVector3 extend(extra, extra, extra);
    // Parts whose bounds no longer meet the trigger's lose their algorithm after all were run.
    for (int i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        const btCollisionShape& shape = *compound.getChildShape(i);
        const btTransform pose = compoundWrap->getWorldTransform() * compound.getChildTransform(i);
        btVector3 partMin, partMax;
        shape.getAabb(pose, partMin, partMax);
        // Two tests with different jobs: `near`, widened by the threshold, decides whether a part
        // is run, and `meets`, on the plain bounds, whether it is kept. With a threshold of 0.1
        // and a gap of 0.05, the part is run and then dropped at the end.
        const bool meets = TestAabbAgainstAabb2(partMin, partMax, triggerMin, triggerMax);
        const bool near = extra > 0.0f ? TestAabbAgainstAabb2(partMin - extend, partMax + extend, triggerMin, triggerMax) : meets;
        if (near && !part.live) makePart(part, shape.getShapeType());
        part.apart = !meets;
        // Cleared before any of the early exits below, so a part that is skipped cannot keep last
        // run's overlap.
        part.touching = false;
        if (!near) continue;
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // The dispatcher refused this pair when the part was made, so the box is not tested.
            if (!part.manifold) continue;  // as Bullet's box-box algorithm without one
        } else if (!part.manifold) {
            // First run of a sphere or capsule part: the manifold is needed for its threshold
            // below, even if nothing touches.
            part.manifold = m_dispatcher->getNewManifold(body_, trigger_);
        }
        // A point further apart than the manifold keeps is never added to it.
        const float touch = std::min(kTouchDistance, part.manifold->getContactBreakingThreshold());
        if (!partTouches(shape, pose, trigger, triggerPose, touch)) continue;
        part.touching = true;
        // The reported place is halfway between the two centres, not a true contact point: centres
        // at x = 0 and x = 4 give x = 2.
        part.at = 0.5f * (pose.getOrigin() + triggerPose.getOrigin());
        sink_.triggerPartOverlaps(*body_, i, *trigger_, part.at);
    }
    for (int i = 0; i < parts_.size(); ++i)
        if (parts_[i].live && parts_[i].apart) dropPart(parts_[i]);
}

void TriggerPartsAlgorithm::reportKept() const {
    if (fallback_) return;  // Bullet's own manifolds keep their points
    // Repeats the part indices and places stored by the last processCollision; nothing is
    // measured, so bodies that moved since are reported as they were.
    for (int i = 0; i < parts_.size(); ++i)
        if (parts_[i].touching) sink_.triggerPartOverlaps(*body_, i, *trigger_, parts_[i].at);
}

void TriggerPartsAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    if (fallback_) {
        fallback_->getAllContactManifolds(out);
        return;
    }
    // These manifolds get no points from this class; the overlaps themselves travel through the
    // sink.
    for (int i = 0; i < parts_.size(); ++i)
        if (parts_[i].manifold) out.push_back(parts_[i].manifold);
}

} // namespace skid::physics_detail

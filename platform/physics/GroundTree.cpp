#include "platform/physics/GroundTree.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"

namespace skid {

GroundTree::Ray::Ray(const btVector3& rayFrom, const btVector3& rayTo)
    : from(rayFrom), boxLo(rayFrom), boxHi(rayFrom) {
    boxLo.setMin(rayTo);
    boxHi.setMax(rayTo);
    btVector3 dir = rayTo - rayFrom;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
        inverseDirection[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverseDirection[i] < btScalar(0);
    }
    length = dir.dot(rayTo - rayFrom);
}

bool GroundTree::Ray::crosses(const btVector3& lo, const btVector3& hi) const {
    for (int i = 0; i < 3; ++i)
        if (boxLo[i] > hi[i] || boxHi[i] < lo[i]) return false;
    const btVector3 bounds[2] = {lo, hi};
    btScalar tmin = 1;
    return btRayAabb2(from, inverseDirection, signs, bounds, tmin, 0, length);
}

btDbvtVolume GroundTree::boundsOf(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
}

void GroundTree::insert(Collider& c, const btCollisionObject& object) {
    if (c.groundTree_) const_cast<GroundTree*>(c.groundTree_)->remove(c);
    purge();
    c.groundLeaf_ = tree_.insert(boundsOf(object), &c);
    c.groundTree_ = this;
    ++revision_;
    ++unsettled_;
}

void GroundTree::insertAll(const std::vector<Collider*>& pieces) {
    // Bit-reversed order spreads the road's pieces over the tree as it grows, so each insert
    // descends a tree about as deep as the logarithm of the count.
    size_t span = 1;
    int bits = 0;
    while (span < pieces.size()) {
        span <<= 1;
        ++bits;
    }
    for (size_t i = 0; i < span; ++i) {
        size_t at = 0;
        for (int b = 0; b < bits; ++b) at |= ((i >> b) & 1u) << (bits - 1 - b);
        if (at < pieces.size()) insert(*pieces[at], *pieces[at]->object_);
    }
    settle();
}

void GroundTree::update(Collider& c, const btCollisionObject& object) {
    if (!contains(c)) return;
    purge();
    btDbvtVolume bounds = boundsOf(object);
    tree_.update(c.groundLeaf_, bounds);
    ++revision_;
}

void GroundTree::remove(Collider& c) {
    if (!contains(c)) return;
    c.groundLeaf_->data = nullptr;
    gone_.push_back(c.groundLeaf_);
    c.groundLeaf_ = nullptr;
    c.groundTree_ = nullptr;
    ++revision_;
    ++unsettled_;
}

// Bullet merges sets this small bottom up, at a cost that grows with the cube of their size:
// its default of 128 took longer than the rays it saved.
constexpr int kBottomUpBelow = 8;

void GroundTree::purge() {
    if (gone_.empty()) return;
    // Every leaf gone (a scene unloaded): the tree is empty whichever way it is emptied.
    if (static_cast<int>(gone_.size()) == tree_.m_leaves) tree_.clear();
    else
        for (btDbvtNode* leaf : gone_) tree_.remove(leaf);
    gone_.clear();
}

void GroundTree::settle() {
    purge();
    // A quarter of the leaves new or gone: the rebuild costs about as much as a few hundred rays.
    if (unsettled_ == 0 || 4 * unsettled_ < tree_.m_leaves) return;
    tree_.optimizeTopDown(kBottomUpBelow);
    unsettled_ = 0;
}

bool GroundTree::contains(const Collider& c) const { return c.groundTree_ == this && c.groundLeaf_; }

void GroundTree::overlapping(const btVector3& lo, const btVector3& hi, std::vector<Collider*>& out) const {
    struct Policy : btDbvt::ICollide {
        explicit Policy(std::vector<Collider*>& o) : found(o) {}
        void Process(const btDbvtNode* leaf) override {
            if (leaf->data) found.push_back(static_cast<Collider*>(leaf->data));
        }
        std::vector<Collider*>& found;
    } policy(out);
    tree_.collideTV(tree_.m_root, btDbvtVolume::FromMM(lo, hi), policy);
}

} // namespace skid

#pragma once
// The static solids of a world (road pieces, walls, scenery) in a bounding-volume tree of
// their own, apart from Bullet's broadphase: a ray that skips triggers (every wheel's, every
// step) then never walks past a track's hundreds of node gates and checkpoints, and a box
// query hands a wheel the pieces round it to keep between steps. Bodies are not in it; they
// move every step and are few.
//
// The world keeps a second one of its static triggers (node gates, checkpoints): a ray that
// meets triggers (a crash probe's) then walks the two trees and the few bodies instead of the
// broadphase. A collider is in one tree at most.
//
// Each leaf holds the collider's broadphase bounds, so a ray that crosses a leaf is one that
// Bullet's own ray test would have given the object too. Internal to the physics world.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

class btCollisionObject;

namespace skid {

class Collider;

class GroundTree {
public:
    GroundTree() = default;
    GroundTree(const GroundTree&) = delete;
    GroundTree& operator=(const GroundTree&) = delete;

    // The collider's own Bullet object must be in the world (its broadphase bounds set).
    void insert(Collider& c, const btCollisionObject& object);
    // Files many at once (a scene's pieces, each with its own object in the world), then
    // settles. Faster than one insert after another: filed in the order they were built, a
    // track's pieces follow the road and each one descends a tree as deep as the road is long.
    void insertAll(const std::vector<Collider*>& pieces);
    // After the object's bounds changed; no-op for a collider that is not in the tree.
    void update(Collider& c, const btCollisionObject& object);
    // The leaf leaves the tree at the next change to it (rays pass over it till then), so a
    // scene that goes as a whole is never taken apart leaf by leaf.
    void remove(Collider& c);
    bool contains(const Collider& c) const;

    // Rebuilds the tree's inner nodes when many pieces came or went since the last time: one
    // by one, a scene's thousands of inserts leave a tree that every ray walks deep into.
    // Call between queries, once the pieces' bounds are final: moving a leaf afterwards puts
    // it back from the root and undoes the rebuild round it.
    void settle();

    // Bumped by every insert, update and removal: a list of colliders taken from the tree is
    // good while the revision it was taken at holds.
    std::uint64_t revision() const { return revision_; }

    // Every collider whose bounds the segment from -> to crosses, in no fixed order. A swept
    // shape's own bounds about its centre (lo, hi) widen each leaf's, as in Bullet's sweeps.
    template <class Visit>
    void raycast(const btVector3& from, const btVector3& to, Visit&& visit, const btVector3& lo = btVector3(0, 0, 0),
                 const btVector3& hi = btVector3(0, 0, 0)) const;
    // Every collider whose bounds overlap the box.
    void overlapping(const btVector3& lo, const btVector3& hi, std::vector<Collider*>& out) const;

    // Bullet's ray-against-bounds test, with the ray set up as its broadphase sets it up.
    struct Ray {
        Ray(const btVector3& from, const btVector3& to);
        bool crosses(const btVector3& lo, const btVector3& hi) const;
        btVector3 from, inverseDirection;
        btVector3 boxLo, boxHi;  // the segment's own bounds: most boxes miss those, at a few compares
        unsigned signs[3];
        btScalar length;
    };

private:
    static btDbvtVolume boundsOf(const btCollisionObject& object);
    // Takes out the leaves removed since the last change, in the order they were removed, so
    // the tree is shaped as if each had gone at once.
    void purge();

    btDbvt tree_;
    std::vector<btDbvtNode*> gone_;  // leaves of removed colliders, data cleared
    std::uint64_t revision_ = 0;
    int unsettled_ = 0;  // inserts and removals since the last rebuild
    mutable btAlignedObjectArray<const btDbvtNode*> stack_;  // kept between ray casts
};

template <class Visit>
void GroundTree::raycast(const btVector3& from, const btVector3& to, Visit&& visit, const btVector3& lo,
                         const btVector3& hi) const {
    struct Policy : btDbvt::ICollide {
        explicit Policy(Visit& v) : visit(v) {}
        void Process(const btDbvtNode* leaf) override {
            if (leaf->data) visit(static_cast<Collider*>(leaf->data));
        }
        Visit& visit;
    } policy(visit);
    Ray ray(from, to);
    tree_.rayTestInternal(tree_.m_root, ray.from, to, ray.inverseDirection, ray.signs, ray.length, lo, hi, stack_,
                          policy);
}

} // namespace skid

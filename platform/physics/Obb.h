#pragma once
// A box in world space (centre, axes as columns, half extents) and the overlap tests the
// world answers trigger pairs with; internal to platform/physics.
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btBoxShape;
class btCollisionShape;

namespace skid::physics_detail {

struct Obb {
    btVector3 centre;
    btMatrix3x3 axes;
    btVector3 half;

    // Separating-axis test of two boxes, counting them as overlapping up to `slack` apart.
    bool overlaps(const Obb& other, float slack) const;
    // Distance from the segment `p0`-`p1` (a point when both are the same) to the solid box:
    // 0 where the segment meets it.
    float distanceTo(const btVector3& p0, const btVector3& p1) const;
};

// Well past GJK's own error: a pair or a triangle further apart than Bullet keeps points by
// this much is one that no point can come of.
inline constexpr float kSureApart = 1e-3f;

// The parts the world answers pairs of itself.
bool isBoxSphereOrCapsule(int shapeType);

// The core GJK sees of a sphere (its centre: `p0` and `p1` the same) or a capsule (its
// segment) at `pose`; the rest of either is its margin.
void roundCore(const btCollisionShape& shape, const btTransform& pose, btVector3& p0, btVector3& p1);

// The distance GJK finds between a sphere or capsule and a box: between their cores (the
// box without its margin), less both margins.
float gjkDistance(const btCollisionShape& round, const btTransform& pose, const btBoxShape& box,
                  const btTransform& boxPose);

} // namespace skid::physics_detail

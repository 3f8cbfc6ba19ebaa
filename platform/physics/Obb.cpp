#include "platform/physics/Obb.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace skid::physics_detail {

bool Obb::overlaps(const Obb& b, float slack) const {
    const Obb& a = *this;
    const btVector3 d = b.centre - a.centre;
    const btVector3 A[3] = {a.axes.getColumn(0), a.axes.getColumn(1), a.axes.getColumn(2)};
    const btVector3 B[3] = {b.axes.getColumn(0), b.axes.getColumn(1), b.axes.getColumn(2)};
    auto separated = [&](const btVector3& axis) {
        const float len2 = axis.length2();
        if (len2 < 1e-10f) return false;  // parallel edges: the face axes decide
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(A[i].dot(axis));
            rb += b.half[i] * std::fabs(B[i].dot(axis));
        }
        return std::fabs(d.dot(axis)) > ra + rb + slack * std::sqrt(len2);
    };
    for (const btVector3& axis : A)
        if (separated(axis)) return false;
    for (const btVector3& axis : B)
        if (separated(axis)) return false;
    for (const btVector3& x : A)
        for (const btVector3& y : B)
            if (separated(x.cross(y))) return false;
    return true;
}

float Obb::distanceTo(const btVector3& p0, const btVector3& p1) const {
    // In the box's frame the squared distance along the segment, f(t) for t in [0, 1], is a
    // sum of one quadratic per axis where the point lies past a face, so it is one quadratic
    // between the parameters where the point crosses a face plane: the least of each piece's
    // minimum is the exact answer.
    const btVector3 a = axes.transpose() * (p0 - centre);
    const btVector3 dir = axes.transpose() * (p1 - p0);
    std::array<float, 8> cuts{};
    size_t n = 0;
    cuts[n++] = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (dir[k] == 0.0f) continue;
        for (const float face : {-half[k], half[k]}) {
            const float t = (face - a[k]) / dir[k];
            if (!(t > 0.0f && t < 1.0f)) continue;
            size_t at = n++;  // kept in order as they come
            for (; at > 0 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    cuts[n++] = 1.0f;
    float best = INFINITY;
    for (size_t i = 0; i + 1 < n; ++i) {
        const float t0 = cuts[i], t1 = cuts[i + 1];
        const float mid = 0.5f * (t0 + t1);
        // f(t) = qa t^2 + qb t + qc on this piece
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float x = a[k] + dir[k] * mid;
            const float face = x > half[k] ? half[k] : x < -half[k] ? -half[k] : x;
            if (face == x) continue;  // inside the slab of this axis
            const float off = a[k] - face;
            qa += dir[k] * dir[k];
            qb += 2.0f * dir[k] * off;
            qc += off * off;
        }
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, (qa * t + qb) * t + qc);
        if (best <= 0.0f) return 0.0f;
    }
    return std::sqrt(std::max(best, 0.0f));
}

bool isBoxSphereOrCapsule(int shapeType) {
    return shapeType == BOX_SHAPE_PROXYTYPE || shapeType == SPHERE_SHAPE_PROXYTYPE ||
           shapeType == CAPSULE_SHAPE_PROXYTYPE;
}

void roundCore(const btCollisionShape& shape, const btTransform& pose, btVector3& p0, btVector3& p1) {
    p0 = p1 = pose.getOrigin();
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btVector3 along = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    p0 -= along;
    p1 += along;
}

float gjkDistance(const btCollisionShape& round, const btTransform& pose, const btBoxShape& box,
                  const btTransform& boxPose) {
    btVector3 p0, p1;
    roundCore(round, pose, p0, p1);
    const Obb core{boxPose.getOrigin(), boxPose.getBasis(), box.getHalfExtentsWithoutMargin()};
    return core.distanceTo(p0, p1) - (round.getMargin() + box.getMargin());
}

} // namespace skid::physics_detail

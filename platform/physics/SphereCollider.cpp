/*
 * Turns a radius and a centre into a Bullet sphere, with a key made of those values.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

namespace skid {

Collider::ShapeKey SphereCollider::shapeKey() const { return {radius, center.x, center.y, center.z, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) {
    // Mirrored axes count by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const Vec3 s = glm::abs(scale);
    const float r = radius * std::max({s.x, s.y, s.z});
    // A zero, negative or non-finite radius makes no shape.
    if (!isFinite(r) || r <= 0.0f) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

} // namespace skid

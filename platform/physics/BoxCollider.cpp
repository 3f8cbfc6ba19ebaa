#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace skid {

Collider::ShapeKey BoxCollider::shapeKey() const { return {size.x, size.y, size.z, center.x, center.y, center.z, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) {
    const Vec3 half = 0.5f * glm::abs(size * scale);
    if (!isFinite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) return nullptr;
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // Bullet's default margin would round small boxes; keep it within a fifth of the thinnest side.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

} // namespace skid

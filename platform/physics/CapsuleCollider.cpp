/*
 * Builds Bullet capsules from radius, height and direction under the object's scale, refusing bad
 * axes, non-finite sizes and non-positive radii.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

namespace skid {

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {radius, height, static_cast<float>(direction), center.x, center.y, center.z, 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) {
    if (direction < 0 || direction > 2) return nullptr;
    const Vec3 s = glm::abs(scale);
    const float along = s[direction];
    // The cross-section must stay round, so the larger sideways scale wins. Radius 0.5 and height
    // 2 at scale (1, 1, 3) give r 1.5 and no straight part: a sphere.
    const float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    const float r = radius * across;
    const float length = height * along;
    if (!isFinite(r) || !isFinite(length) || r <= 0.0f) return nullptr;
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(0.0f, length - 2.0f * r);
    switch (direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

} // namespace skid

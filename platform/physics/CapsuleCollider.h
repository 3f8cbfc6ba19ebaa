#pragma once
#include "platform/physics/Collider.h"

namespace skid {

// A capsule of `radius` whose total length end to end is `height` (at least 2·radius),
// along the object's X (0), Y (1) or Z (2) axis, centred at `center`.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius_, float height_, int direction_ = 1, const Vec3& center_ = Vec3(0.0f))
        : radius(radius_), height(height_), direction(direction_), center(center_) {}

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Vec3 center{0.0f};

    Vec3 shapeCenter() const override { return center; }

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
};

} // namespace skid

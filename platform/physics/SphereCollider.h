#pragma once
#include "platform/physics/Collider.h"

namespace skid {

// A ball of `radius` metres centred at `center` (object frame); scaled by the largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius_, const Vec3& center_ = Vec3(0.0f)) : radius(radius_), center(center_) {}

    float radius = 0.5f;
    Vec3 center{0.0f};

    Vec3 shapeCenter() const override { return center; }

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
};

} // namespace skid

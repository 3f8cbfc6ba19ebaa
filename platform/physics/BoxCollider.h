#pragma once
#include "platform/physics/Collider.h"

namespace skid {

// An axis-aligned box in the object's frame: full edge lengths `size`, centred at `center`.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size_, const Vec3& center_ = Vec3(0.0f)) : size(size_), center(center_) {}

    Vec3 size{1.0f};
    Vec3 center{0.0f};

    Vec3 shapeCenter() const override { return center; }

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
};

} // namespace skid

#pragma once
// Frames of joints; internal to platform/physics.
#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"
#include "platform/physics/BulletMath.h"

namespace skid {

enum class JointFrameLayout { AxisIsX, AxisIsZ };

// A rigid frame at `origin` whose X (or Z) axis is `axis` and whose next axis is `normal`
// made square to it. Degenerate axes fall back to the object's own.
inline Mat4 jointFrame(const Vec3& origin, Vec3 axis, Vec3 normal, JointFrameLayout layout) {
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
    normal -= axis * glm::dot(normal, axis);
    if (glm::length(normal) < 1e-6f) normal = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    normal = glm::normalize(normal - axis * glm::dot(normal, axis));
    const Vec3 third = glm::cross(axis, normal);
    Mat4 m(1.0f);
    if (layout == JointFrameLayout::AxisIsX) {
        m[0] = Vec4(axis, 0.0f);
        m[1] = Vec4(normal, 0.0f);
        m[2] = Vec4(third, 0.0f);
    } else {
        m[0] = Vec4(normal, 0.0f);
        m[1] = Vec4(glm::cross(axis, normal), 0.0f);
        m[2] = Vec4(axis, 0.0f);
    }
    m[3] = Vec4(origin, 1.0f);
    return m;
}

inline btTransform toBtFrame(const Mat4& m) {
    btMatrix3x3 basis(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
    return btTransform(basis, btVector3(m[3][0], m[3][1], m[3][2]));
}

} // namespace skid

#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"

namespace skid {

Mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad;
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n * 2.0f);
    return glm::perspective(fov, aspect > 0.0f ? aspect : 1.0f, n, f);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

} // namespace skid

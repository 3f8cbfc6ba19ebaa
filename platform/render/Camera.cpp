/*
 * Builds the view and projection matrices from a camera's settings and its transform. The angle
 * and both clip distances are limited on the way, so zero or negative settings still give a usable
 * projection.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"

namespace skid {

float Camera::verticalFieldOfView(float aspect) const {
    float fov = fieldOfView + fieldOfViewKick;
    if (minHorizontalFieldOfView > 0.0f && aspect > 0.0f) {
        const float across = clamp(minHorizontalFieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad;
        // Converts the angle across to a vertical one: 60 degrees at aspect 0.5 needs 2 *
        // atan(0.577 / 0.5), about 98 degrees.
        fov = std::max(fov, 2.0f * std::atan(std::tan(across) / aspect) / kDegToRad);
    }
    return clamp(fov, 1.0f, 179.0f);
}

float Camera::farPlane(float farLimit) const {
    const float n = std::max(nearClip, 1e-4f);
    const float f = farLimit > 0.0f ? std::min(farClip, farLimit) : farClip;
    // Keeps far beyond near even under a tiny limit; equal planes would divide by zero in the
    // projection.
    return std::max(f, n * 2.0f);
}

Mat4 Camera::projectionMatrix(float aspect, float farLimit) const {
    const float fov = verticalFieldOfView(aspect > 0.0f ? aspect : 1.0f) * kDegToRad;
    return glm::perspective(fov, aspect > 0.0f ? aspect : 1.0f, std::max(nearClip, 1e-4f), farPlane(farLimit));
}

Quat Camera::viewRotation() const { return transform().rotation() * viewShake; }

Mat4 Camera::viewMatrix() const {
    const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(viewRotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

} // namespace skid

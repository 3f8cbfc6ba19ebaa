#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace skid {
namespace {

// A punch and a shake change what is drawn, never the camera's own field of view or
// transform, which the chase rules set and read back each frame.
TEST(Camera, ViewOffsetsMoveThePictureNotTheCamera) {
    Engine engine;
    GameObject& o = engine.createObject("Camera");
    o.transform().setPositionAndRotation({1, 2, 3}, euler(10, 20, 0));
    Camera& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60.0f;
    const Mat4 plainView = cam.viewMatrix(), plainProjection = cam.projectionMatrix(16.0f / 9.0f);

    cam.fieldOfViewKick = 8.0f;
    cam.viewShake = euler(0.5f, -0.3f, 0.2f);
    EXPECT_FLOAT_EQ(cam.verticalFieldOfView(16.0f / 9.0f), 68.0f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60.0f);
    EXPECT_NE(cam.projectionMatrix(16.0f / 9.0f), plainProjection);
    EXPECT_NE(cam.viewMatrix(), plainView);
    EXPECT_LT(glm::length(o.transform().eulerAngles() - Vec3(10, 20, 0)), 1e-3f);
    // The shaken view still looks from the camera's place.
    const Vec4 eye = cam.viewMatrix() * Vec4(1, 2, 3, 1);
    EXPECT_LT(glm::length(Vec3(eye)), 1e-4f);
}

} // namespace
} // namespace skid

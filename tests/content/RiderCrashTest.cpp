// A crash in the real test ride, headless: into the wall faster than speed 50, thrown, at
// rest on the ground, watched by the camera, and back on an upright bike that rides on.
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeControl.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWallX = 16.0f;    // the test loop's start straight: road 6 m, verge 10 m, then the wall
constexpr float kVergeY = -0.3f;   // the verge's outer edge, the lowest ground there

TEST(RiderCrash, IntoTheWallThrownToRestWatchedAndBackOnTheBike) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Test_Ride"));
    GameObject& bike = *rig.engine.find("Bike");
    BikeControl& control = *bike.getComponent<BikeControl>();
    BikeAnimation& anim = *bike.getComponent<BikeAnimation>();
    Transform& rider = *anim.player;
    const Camera& cam = *Renderer::mainCamera(rig.engine);

    // Up to speed, then coasting into the right-hand wall.
    rig.keys->setAxis("Vertical", 1.0f);
    rig.seconds(1.2f);
    rig.keys->setAxis("Vertical", 0.4f);
    rig.keys->setAxis("Horizontal", 1.0f);
    float speedAtCrash = 0.0f;
    for (int i = 0; i < 600 && !control.crash; ++i) {
        speedAtCrash = control.speed;
        rig.engine.frame(kFrame);
    }
    ASSERT_TRUE(control.crash) << "never reached the wall";
    EXPECT_GT(speedAtCrash, 50.0f);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_TRUE(control.crashedOnce);
    rig.keys->setAxis("Vertical", 0.0f);
    rig.keys->setAxis("Horizontal", 0.0f);

    const Vec3 thrownAt = rider.position();
    const std::vector<Rigidbody*> bodies = rider.gameObject().getComponentsInChildren<Rigidbody>();
    float lowest = 1e9f, highest = -1e9f, outermost = 0.0f, furthest = 0.0f;
    int frames = 0;
    while (control.crash && frames < 600) {
        rig.engine.frame(kFrame);
        ++frames;
        // No capsule is ever wholly under the ground or past the wall.
        for (Rigidbody* b : bodies) {
            const auto* capsule = b->gameObject().getComponent<CapsuleCollider>();
            const Vec3 centre = b->transform().transformPoint(capsule->center);
            ASSERT_TRUE(isFinite(centre)) << b->gameObject().name();
            lowest = std::min(lowest, centre.y + capsule->radius);
            highest = std::max(highest, centre.y);
            outermost = std::max(outermost, std::abs(centre.x) - capsule->radius);
        }
        furthest = std::max(furthest, glm::length(rider.position() - thrownAt));
        if (control.crash) {
            const Vec3 toRider = glm::normalize(rider.position() - cam.transform().position());
            ASSERT_GT(glm::dot(toRider, cam.transform().forward()), 0.99f) << "the camera looks away, frame " << frames;
        }
        if (frames == static_cast<int>(4.5f / kFrame)) {
            float moving = 0.0f;
            for (Rigidbody* b : bodies) moving = std::max(moving, glm::length(b->velocity()));
            EXPECT_LT(moving, 0.5f) << "still tumbling 4.5 s after the crash";
        }
    }
    EXPECT_GE(frames * kFrame, anim.RestTime - kFrame) << "back on only after the rest time";
    EXPECT_LT(frames * kFrame, anim.RestTime + 1.0f) << "the rest time counts from the last hit, soon after the first";
    EXPECT_GT(lowest, kVergeY) << "a limb went through the ground";
    EXPECT_LT(outermost, kWallX) << "a limb went through the wall";
    EXPECT_LT(highest, 3.0f) << "flew off";
    // Thrown at up to 20 m/s, he tumbles and slides some 15 to 25 m, depending on how he
    // meets the wall and the verge; one that flew off would be much further.
    EXPECT_LT(furthest, 30.0f) << "came to rest far from where he was thrown";

    ASSERT_FALSE(control.crash);
    EXPECT_EQ(rider.parent(), control.bikeSetting.MainBody);
    rig.seconds(0.5f);
    EXPECT_GT(bike.transform().up().y, 0.95f) << "set upright";
    const Vec3 restart = bike.transform().position();
    // Upright where it came to rest and on its heading, which may face the wall or the road:
    // riding away from the wall, ahead or backing, shows it rides.
    const bool facesTheWall = bike.transform().forward().x > 0.0f;
    rig.keys->setAxis("Vertical", facesTheWall ? -1.0f : 1.0f);
    rig.seconds(facesTheWall ? 2.5f : 1.0f);  // ahead, the far wall is 30 m across the road
    EXPECT_GT(glm::length(bike.transform().position() - restart), 3.0f) << "the bike rides on";
    EXPECT_FALSE(control.crash);
}

} // namespace
} // namespace skid

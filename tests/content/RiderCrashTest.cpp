// A crash in the real test ride, headless: into the wall faster than speed 50, thrown, at
// rest on the ground, watched by the camera, and back on an upright bike that rides on; and a
// bike that came to rest against a low wall set upright on the road, not on the wall.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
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

TEST(RiderCrash, ABikeLyingAgainstALowWallIsSetUprightOnTheRoadBesideIt) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Test_Ride"));
    rig.seconds(1.0f);
    GameObject& bike = *rig.engine.find("Bike");
    BikeControl& control = *bike.getComponent<BikeControl>();
    BikeAnimation& anim = *bike.getComponent<BikeAnimation>();
    Rigidbody& body = *bike.getComponent<Rigidbody>();
    PhysicsWorld& world = *rig.engine.system<PhysicsWorld>();
    const Vec3 at = body.position();
    const PhysicsWorld::WheelCast road = world.castWheel(at, Vec3(0, 1, 0), 3.0f, &body, 89.0f);
    ASSERT_TRUE(road.hit);
    const float rideHeight = at.y - road.point.y;  // the origin above the road, standing on the wheels

    // A low wall whose foot covers where the bike lies, 0.8 m high. It stands on a layer the
    // bike does not touch, so no contact pushes the bike about: only the look for ground meets it.
    constexpr int kWallLayer = 20;
    constexpr float kWallHeight = 0.8f;
    GameObject& wall = rig.engine.createObject("LowWall");
    wall.setLayer(kWallLayer);
    wall.transform().setPosition(Vec3(at.x, road.point.y + 0.5f * kWallHeight, at.z));
    wall.addComponent<BoxCollider>(Vec3(2.0f, kWallHeight, 2.0f));
    world.setIgnoreLayerCollision(kWallLayer, bike.layer());

    // Down on its side against it, a hand's width above the road, the rest time nearly over.
    body.moveRotation(euler(0.0f, bike.transform().eulerAngles().y, 90.0f));
    body.movePosition(Vec3(at.x, road.point.y + 0.15f, at.z));
    body.setVelocity(Vec3(0.0f));
    control.crash = true;
    anim.timer = 0.1f;
    float lifted = -1e9f;
    for (int f = 0; f < 30 && control.crash; ++f) {
        rig.engine.frame(kFrame);
        if (!control.crash) lifted = body.position().y - road.point.y;
    }
    ASSERT_FALSE(control.crash) << "never set upright";
    EXPECT_LT(lifted, rideHeight + 0.45f) << "set on the wall's top, " << kWallHeight << " m up";
    EXPECT_GT(lifted, rideHeight - 0.3f) << "wheels left in the road";
}

} // namespace
} // namespace skid

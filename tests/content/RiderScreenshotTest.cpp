// The rider as a player sees him, rendered offscreen from a camera close beside the bike and
// written as PNGs under the build folder for a person to look at: riding straight, leaning
// into a bend, airborne, reversing, and thrown off (in the air, at rest, back on the bike).
// Skips itself when no display can be opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiText.h"
#include "progress/FeatText.h"
#include "progress/Player_Bonuses.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class RiderShots : public ::testing::Test {
protected:
    void open(bool autopilot) {
        GameContext c;
        c.autopilot = autopilot;
        rig = std::make_unique<test::SceneRig>(c, RenderMode::Offscreen, 1280, 720);
        if (!rig->started.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << rig->started.error;
        ASSERT_TRUE(rig->load("Test_Ride"));
        bike = rig->engine.find("Bike");
        ASSERT_NE(bike, nullptr);
        control = bike->getComponent<BikeControl>();
        animation = bike->getComponent<BikeAnimation>();
        ASSERT_NE(animation, nullptr) << "the bike has no rider";
    }
    void ride(float seconds) { rig->seconds(seconds, kFrame); }
    // Runs until `done` or `limit` seconds; false when it never happened.
    bool rideUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (done()) return true;
            rig->engine.frame(kFrame);
        }
        return done();
    }
    // A photo from `eye` (in the bike's frame, or the world's) of the rider's hips.
    void photo(const std::string& name, const Vec3& eye, bool bikeFrame = true) {
        BikeCamera& chase = *rig->engine.find("MainCamera")->getComponent<BikeCamera>();
        Camera& cam = *rig->engine.find("MainCamera")->getComponent<Camera>();
        chase.setEnabled(false);
        const Vec3 target = animation->player->position();
        const Vec3 at = bikeFrame ? bike->transform().transformPoint(eye) : target + eye;
        cam.transform().setPosition(at);
        cam.transform().lookAt(target);
        cam.fieldOfView = 45.0f;
        GameObject* screen = rig->engine.find("Canvas");
        if (screen) screen->setActive(false);
        rig->engine.frame(0.0f);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(rig->renderer->readPixels(px, w, h));
        std::filesystem::create_directories(SKID_SHOT_DIR "/../rider");
        EXPECT_TRUE(writePng(std::string(SKID_SHOT_DIR) + "/../rider/" + name + ".png", w, h, px).ok());
        if (screen) screen->setActive(true);
        cam.fieldOfView = 60.0f;
        chase.setEnabled(true);
    }

    std::unique_ptr<test::SceneRig> rig;
    GameObject* bike = nullptr;
    BikeControl* control = nullptr;
    BikeAnimation* animation = nullptr;
};

TEST_F(RiderShots, RidingLeaningAndReversing) {
    open(false);
    if (IsSkipped()) return;
    ride(1.0f);
    photo("standing_still", Vec3(2.2f, 0.3f, 0.6f));
    rig->keys->setAxis("Vertical", 1.0f);
    ride(2.5f);
    EXPECT_GT(control->speed, 60.0f);
    photo("riding_straight_side", Vec3(2.4f, 0.4f, 0.3f));
    photo("riding_straight_front", Vec3(1.2f, 0.6f, 3.2f));
    rig->keys->setAxis("Horizontal", 1.0f);
    ride(0.5f);
    photo("leaning_right_front", Vec3(0.3f, 0.5f, 3.4f));
    photo("leaning_right_back", Vec3(-0.8f, 1.2f, -3.0f));
    rig->keys->setAxis("Horizontal", -1.0f);
    ride(0.8f);
    photo("leaning_left_front", Vec3(-0.3f, 0.5f, 3.4f));
    rig->keys->setAxis("Horizontal", 0.0f);
    rig->keys->setAxis("Vertical", -1.0f);
    ASSERT_TRUE(rideUntil([&] { return animation->speed < -5.0f; }, 15.0f)) << "never reversed";
    ride(0.6f);
    photo("reversing", Vec3(2.0f, 0.5f, 1.6f));
}

TEST_F(RiderShots, AirborneAndTheBonusDisplays) {
    open(true);
    if (IsSkipped()) return;
    ASSERT_TRUE(rideUntil([&] { return !animation->grounded; }, 60.0f)) << "the autopilot never left the ground";
    ride(0.1f);
    photo("airborne_side", Vec3(3.0f, 0.2f, 0.5f));
    // The test loop's ramp gives hops shorter than a counted jump: the displays are shown as
    // a long jump, a top-speed stretch and a checkpoint would show them, to see them laid out.
    Player_Bonuses& bonuses = *bike->getComponent<Player_Bonuses>();
    bonuses.airTimeObjs->setActive(true);
    bonuses.airTimeText->text = featText(1.25f);
    bonuses.maxSpeedObj->setActive(true);
    bonuses.maxSpeedText->text = featText(12.75f);
    bonuses.ShowCPText("+10s");
    rig->engine.frame(0.0f);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rig->renderer->readPixels(px, w, h));
    EXPECT_TRUE(writePng(std::string(SKID_SHOT_DIR) + "/../rider/bonus_displays.png", w, h, px).ok());
}

TEST_F(RiderShots, ThrownOffIntoAWallAndBackOn) {
    open(false);
    if (IsSkipped()) return;
    // Up to speed, then coasting into the wall: under full throttle the bike is so fast that
    // at this frame rate it can stop against the wall between two of the crash probe's looks.
    rig->keys->setAxis("Vertical", 1.0f);
    ride(1.2f);
    rig->keys->setAxis("Vertical", 0.4f);
    rig->keys->setAxis("Horizontal", 1.0f);
    ASSERT_TRUE(rideUntil([&] { return control->crash; }, 10.0f)) << "never crashed into the wall";
    ride(0.1f);
    photo("thrown_mid_air", Vec3(-2.4f, 0.6f, -1.6f), false);
    rig->keys->setAxis("Vertical", 0.0f);
    rig->keys->setAxis("Horizontal", 0.0f);
    ride(3.5f);
    photo("thrown_at_rest", Vec3(-1.8f, 0.9f, -1.6f), false);
    ASSERT_TRUE(rideUntil([&] { return !control->crash; }, 3.0f)) << "never put back on";
    ride(0.5f);
    photo("back_on_the_bike", Vec3(2.4f, 0.4f, 0.8f));
}

} // namespace
} // namespace skid

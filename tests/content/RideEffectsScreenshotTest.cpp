// The ride's effects as a player meets them, from the chase camera of a practice ride on
// Canyon Run at 1280 x 720: the bike from behind and from the side, braking in daylight, a
// boost, dust on the dirt section, a crash, and the key hints that stand in for the touch
// buttons. The pictures go under the build folder for a
// person to look at. Skips itself when no display can be opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Screenshot.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 30.0f;  // coarse frames: software GL is slow
constexpr int kCanyonRun = 0;

class RideEffectShots : public ::testing::Test {
protected:
    // A practice ride on Canyon Run, or the test loop with its walls.
    bool open(const char* scene = "Practice") {
        GameContext c;
        c.track = kCanyonRun;
        rig = std::make_unique<test::SceneRig>(c, RenderMode::Offscreen, 1280, 720);
        if (!rig->started.ok()) return false;
        EXPECT_TRUE(rig->load(scene));
        rider = rig->engine.find(std::string(scene) == "Practice" ? "Player" : "Bike");
        EXPECT_NE(rider, nullptr);
        rig->seconds(0.5f, kFrame);
        return true;
    }

    GameObject& bike() { return *rider; }
    BikeControl& control() { return *bike().getComponent<BikeControl>(); }
    BikeCamera& chase() { return *rig->engine.find("MainCamera")->getComponent<BikeCamera>(); }
    void ride(float seconds) { rig->seconds(seconds, kFrame); }

    // Puts the bike at rest at `at`, facing `towards`.
    void place(const Vec3& at, const Vec3& towards) {
        Vec3 ahead = towards - at;
        ahead.y = 0.0f;
        ahead = glm::normalize(ahead);
        bike().setActive(false);
        bike().transform().setPositionAndRotation(at, lookRotation(ahead));
        bike().setActive(true);
    }

    void shot(const std::string& name) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(rig->renderer->readPixels(px, w, h));
        const std::string dir = std::string(SKID_SHOT_DIR) + "/effects";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(writePng(dir + "/" + name + ".png", w, h, px).ok());
    }

    std::unique_ptr<test::SceneRig> rig;
    GameObject* rider = nullptr;
};

TEST_F(RideEffectShots, BikeFromBehindAndFromTheSide) {
    if (!open()) GTEST_SKIP() << "no display for offscreen rendering";
    ride(1.0f);
    shot("bike_behind_still");
    rig->keys->setAxis("Vertical", 1.0f);
    ride(3.0f);
    shot("bike_behind_riding");
    chase().Switch = static_cast<int32_t>(chase().cameraSwitchView.size());  // the side view is the last
    ride(0.5f);
    shot("bike_side");
}

// On a desktop the ride starts with key hints in the corner the steering arrows take once a
// finger touches the screen.
TEST_F(RideEffectShots, KeyHintsThenTouchButtons) {
    if (!open()) GTEST_SKIP() << "no display for offscreen rendering";
    shot("key_hints");
    rig->keys->setTouches({Touch{1, Vec2(640, 300), true, false}});
    ride(kFrame);
    rig->keys->setTouches({});
    ride(1.0f);
    shot("touch_buttons");
}

TEST_F(RideEffectShots, BrakingInDaylightAndBoost) {
    if (!open()) GTEST_SKIP() << "no display for offscreen rendering";
    rig->keys->setAxis("Vertical", 1.0f);
    ride(3.0f);
    rig->keys->holdKey(Key::LeftShift, true);
    ride(0.7f);
    shot("boost");
    rig->keys->holdKey(Key::LeftShift, false);
    rig->keys->setAxis("Vertical", -1.0f);
    ride(0.6f);
    shot("brake_daylight");
}

TEST_F(RideEffectShots, DustOnDirt) {
    if (!open()) GTEST_SKIP() << "no display for offscreen rendering";
    // The dirt runs from the track's 14th point, (-294.8, 582.3) at 16 m, towards the next.
    const Vec3 from(-294.83f, 17.0f, 582.26f), to(-317.37f, 17.0f, 607.59f);
    place(from + glm::normalize(to - from) * 2.0f, to);
    rig->keys->setAxis("Vertical", 1.0f);
    ride(2.5f);
    shot("dust_dirt");
}

TEST_F(RideEffectShots, CrashIntoAWall) {
    if (!open("Test_Ride")) GTEST_SKIP() << "no display for offscreen rendering";
    rig->keys->setAxis("Vertical", 1.0f);
    ride(3.0f);
    rig->keys->setAxis("Horizontal", 1.0f);  // into the wall on the right of the start straight
    for (int i = 0; i < 120 && !control().crash; ++i) ride(kFrame);
    ride(0.3f);
    shot("crash");
}

} // namespace
} // namespace skid

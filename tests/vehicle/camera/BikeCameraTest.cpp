// The chase camera's rules on a real bike in a real physics world, headless.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/PoliceLights.h"

namespace skid {
namespace {

// Sets bike and camera values by hand, steps whole frames and compares the camera's pose, field of
// view, dashboard widgets and key responses with expected numbers. The fixture puts Camera and
// BikeCamera on one object, aims it at the bike, connects four dashboard widgets and runs a first
// frame, in which the camera picks up the bike's components and views. Tests that set speed, gear
// or engine values first disable BikeControl through frozenBike(), so that its own step cannot
// overwrite them. Keys go through press(), and pivot() gives the point above the bike that
// expected positions are measured from.
constexpr int kWallLayer = 8;

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        GameObject& o = f.engine.createObject("RaceCamera");
        camera = &o.addComponent<Camera>();
        cam = &o.addComponent<BikeCamera>();
        // Set before the step below, since the first run reads the bike's script, body, views and
        // rider through the target.
        cam->target = &f.parts.root->transform();
        GameObject& canvas = f.engine.createObject("Dashboard");
        auto widget = [&](const char* name) -> GameObject& {
            GameObject& w = f.engine.createObject(name, &canvas.transform());
            w.addComponent<UiRect>();
            return w;
        };
        cam->BikeUI.speedText = &widget("Speed").addComponent<UiText>();
        cam->BikeUI.GearText = &widget("Gear").addComponent<UiText>();
        cam->BikeUI.tachometerNeedle = &widget("Needle").addComponent<UiImage>();
        cam->BikeUI.barShiftGUI = &widget("Boost").addComponent<UiImage>();
        f.step();
    }
    // Holds the bike's own drive step so the test's values stand.
    BikeControl& frozenBike() {
        // Disabling stops only the component's updates; the camera still reads its fields.
        f.bike().setEnabled(false);
        return f.bike();
    }
    // A key tapped for one frame, then a frame with it up, so the next tap is a new press.
    void press(Key k) {
        f.script->tapKey(k);
        f.step();
        f.step();
    }
    Vec3 pivot() const { return f.parts.root->transform().position() + Vec3(0, cam->height, 0); }
    // Behind means towards negative z. The box is 0.5 thick and its centre sits 0.25 further back,
    // so for 3 m the centre is at 3.25 and the near face exactly at 3.
    void wallBehind(float metres, int layer) {
        GameObject& w = f.engine.createObject("Wall");
        w.setLayer(layer);
        w.transform().setPosition(pivot() + Vec3(0, 0, -metres - 0.25f));
        w.addComponent<BoxCollider>(Vec3(20, 20, 0.5f));
        // The new collider has to be started and passed to the physics world before a ray can hit
        // it in the next frame.
        f.engine.flushLifecycle();
        f.physics->sync();
    }
    test::BikeFixture f;
    Camera* camera = nullptr;
    BikeCamera* cam = nullptr;
};

// The constructor's step has already done the first run, so nothing is stepped here.
TEST_F(CameraFixture, FirstRunTakesTheBikesViewsAndRider) {
    EXPECT_EQ(cam->bikeScript, &f.bike());
    EXPECT_EQ(cam->myRigidbody, &f.body());
    EXPECT_EQ(cam->BikerMan, f.bike().bikeSetting.bikerMan);
    EXPECT_EQ(cam->cameraSwitchView, f.bike().bikeSetting.cameraSwitchView);
}

TEST_F(CameraFixture, LineOfSightPullsInOnlyForMaskedLayers) {
    struct Case {
        const char* name;
        bool wall;
        int wallLayer;
        LayerMask mask;
        float expectedReach;
    };
    // A wall 3 m behind is met at 3 / cos 20 = 3 / 0.94 = 3.19 m along the rising line; an
    // unblocked view keeps the full 5 m.
    const float slant = 3.0f / std::cos(20.0f * kDegToRad);  // the view line rises 20 degrees
    const std::vector<Case> cases = {
        {"open road, empty mask", false, 0, kNoLayers, 5.0f},
        {"wall, empty mask", true, kWallLayer, kNoLayers, 5.0f},
        {"wall on a masked layer", true, kWallLayer, layerBit(kWallLayer), slant},
        {"wall on another layer", true, kWallLayer + 1, layerBit(kWallLayer), 5.0f},
    };
    for (const Case& c : cases) {
        cam->lineOfSightMask = c.mask;
        if (c.wall) wallBehind(3.0f, c.wallLayer);
        f.step();
        const Vec3 offset = cam->transform().position() - pivot();
        EXPECT_NEAR(glm::length(offset), c.expectedReach, 0.05f) << c.name;
        EXPECT_NEAR(cam->AdjustLineOfSight(pivot(), cam->transform().rotation() * Vec3(0, 0, -1)), c.expectedReach,
                    0.05f)
            << c.name;
        EXPECT_LT(offset.z, 0.0f) << c.name << ": behind the bike";
        EXPECT_GT(offset.y, 0.0f) << c.name << ": above the pivot";
        // Walls left standing would block the later cases; the step afterwards lets the removal
        // take effect.
        for (GameObject* w : f.engine.findAllNamed("Wall")) f.engine.destroy(*w);
        f.step();
    }
}

TEST_F(CameraFixture, SmoothFollowEasesAndRollFollowsOnlyWithChangedControls) {
    struct Case {
        bool smoothFollow, changedControls;
        float zMultiplier;
    };
    const std::vector<Case> cases = {{false, false, 1}, {true, false, 1}, {false, true, 0.5f}, {true, true, 2}};
    const float dt = test::kStep;
    frozenBike();  // its drive step would set the body upright again
    for (const Case& c : cases) {
        cam->doSmoothFollow = c.smoothFollow;
        cam->ChangedControls = c.changedControls;
        cam->zMultiplier = c.zMultiplier;
        cam->yVelocity = 0.0f;
        f.parts.root->transform().setRotation(euler(0, 0, 12));
        // Starting far from the wanted place makes easing and jumping clearly different.
        const Vec3 start = pivot() + Vec3(30, 10, -30);
        cam->transform().setPositionAndRotation(start, euler(20, 0, 0));
        f.step();
        // The expected pose from the values the camera saw in that frame.
        const float bikeRoll = f.parts.root->transform().eulerAngles().z;
        // The camera starts without roll and takes 10 * dt of the way in one frame. At 50 frames a
        // second that is 0.2, so a 12 degree lean doubled to 24 gives about 4.8.
        const float roll = c.changedControls ? lerpAngle(0.0f, bikeRoll * c.zMultiplier, 10.0f * dt) : 0.0f;
        EXPECT_NEAR(deltaAngle(cam->transform().eulerAngles().z, roll), 0.0f, 0.05f) << c.changedControls;
        const Quat r = cam->transform().rotation();
        const Vec3 wanted = pivot() + (r * Vec3(0, 0, -1)) * cam->distance;
        // Easing covers 4 * dt of the gap, 0.08 at 50 frames a second; without it the camera is at
        // its place at once.
        const Vec3 expected = c.smoothFollow ? lerp(start, wanted, 4.0f * dt) : wanted;
        EXPECT_NEAR(glm::length(cam->transform().position() - expected), 0.0f, 0.05f) << c.smoothFollow;
        f.parts.root->transform().setRotation(euler(0, 0, 0));
        f.step(5);
    }
}

TEST_F(CameraFixture, FieldOfViewWidensWithSpeed) {
    struct Case {
        float speed, expectedFov;
    };
    // The angle is 60 + speed / 10, held at 90: 50 gives 65, 300 reaches the limit and 900 stays
    // there.
    const std::vector<Case> cases = {{0, 60}, {50, 65}, {250, 85}, {300, 90}, {900, 90}};
    BikeControl& bike = frozenBike();
    for (const Case& c : cases) {
        bike.speed = c.speed;
        f.step();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.expectedFov) << c.speed;
    }
}

TEST_F(CameraFixture, ViewKeyCyclesThroughTheBikesViews) {
    struct Case {
        size_t views;
        std::vector<int> expectedAfterEachPress;
    };
    // Switch runs from 0 to the number of views and then back to 0, so two views give 1, 2, 0, 1
    // and an empty list never leaves 0.
    const std::vector<Case> cases = {
        {0, {0, 0, 0}},
        {1, {1, 0, 1}},
        {2, {1, 2, 0, 1}},
    };
    const std::vector<Transform*> all = f.bike().bikeSetting.cameraSwitchView;
    ASSERT_GE(all.size(), 2u) << "the sport bike carries view points";
    for (const Case& c : cases) {
        cam->Switch = 0;
        cam->cameraSwitchView.assign(all.begin(), all.begin() + static_cast<long>(c.views));
        for (size_t i = 0; i < c.expectedAfterEachPress.size(); ++i) {
            press(Key::C);
            const int s = c.expectedAfterEachPress[i];
            ASSERT_EQ(cam->Switch, s) << c.views << " views, press " << i + 1;
            // Switch 0 is the chase view and n picks entry n - 1, so 2 puts the camera at all[1].
            if (s >= 1) {
                EXPECT_NEAR(glm::length(cam->transform().position() - all[static_cast<size_t>(s - 1)]->position()), 0.0f,
                            1e-4f);
            }
        }
    }
}

TEST_F(CameraFixture, GearIndicatorForBothGearboxes) {
    struct Case {
        bool automatic;
        int gear;
        bool neutral;
        float speed;
        const char* expectedText;
        Vec4 expectedColor;
    };
    const Vec4 green(0, 1, 0, 1), red(1, 0, 0, 1), white(1, 1, 1, 1);
    // An automatic box goes by speed: 0.5 shows N in third gear, 1.01 shows 1 even with
    // NeutralGear set. A manual box goes by the flag, so gear 4 standing still stays 4. Without
    // neutral, gear 0 is R.
    const std::vector<Case> cases = {
        {true, 3, false, 80, "3", green},   {true, 3, false, 0.5f, "N", white},
        {true, 0, false, 20, "R", red},     {true, 0, false, 0, "N", white},
        {true, 1, true, 1.01f, "1", green}, {false, 2, true, 50, "N", white},
        {false, 2, false, 50, "2", green},  {false, 0, false, 10, "R", red},
        {false, 4, false, 0, "4", green},
    };
    BikeControl& bike = frozenBike();
    for (const Case& c : cases) {
        bike.bikeSetting.automaticGear = c.automatic;
        bike.currentGear = c.gear;
        bike.NeutralGear = c.neutral;
        bike.speed = c.speed;
        f.step();
        const UiText& g = *cam->BikeUI.GearText;
        EXPECT_EQ(g.text, c.expectedText) << (c.automatic ? "automatic" : "manual") << " gear " << c.gear;
        EXPECT_EQ(g.color, c.expectedColor) << (c.automatic ? "automatic" : "manual") << " gear " << c.gear;
        EXPECT_EQ(cam->gearst, c.gear);
    }
}

TEST_F(CameraFixture, SpeedNeedleAndBoostBar) {
    struct Case {
        float rpm, speed, boost;
        float expectedAngle;
        const char* expectedSpeed;
    };
    // The needle angle is rpm / 20 - 175, held within -70 and 250: 5200 gives 260 - 175 = 85, 2100
    // just reaches -70 and 20000 stops at 250. The speed text drops the fraction, so 99.99 reads
    // 99.
    const std::vector<Case> cases = {
        {0, 0, 100, -70, "0"},        {2100, 12.9f, 50, -70, "12"}, {5200, 99.99f, 0, 85, "99"},
        {8000, 150.5f, 25, 225, "150"}, {20000, 301, 100, 250, "301"},
    };
    BikeControl& bike = frozenBike();
    for (const Case& c : cases) {
        bike.motorRPM = c.rpm;
        bike.speed = c.speed;
        bike.powerShift = c.boost;
        f.step();
        EXPECT_FLOAT_EQ(cam->thisAngle, c.expectedAngle) << c.rpm;
        const Quat needle = cam->BikeUI.tachometerNeedle->transform().rotation();
        EXPECT_LT(angleBetween(needle, euler(0, 0, -c.expectedAngle)), 0.01f) << c.rpm;
        EXPECT_EQ(cam->BikeUI.speedText->text, c.expectedSpeed);
        EXPECT_NEAR(cam->BikeUI.barShiftGUI->transform().localScale().x, c.boost / 100.0f, 1e-6f);
    }
}

TEST_F(CameraFixture, RightingKeyWorksAtMostOncePerTwoSeconds) {
    int rightings = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 75; ++frame) {  // 3 s at 50 frames a second, key tapped every other frame
        press(Key::G);
        // The timer rises only when a righting sets it to 2 s and falls otherwise, so a rise
        // counts one righting.
        if (cam->restTime > last) ++rightings;
        last = cam->restTime;
    }
    EXPECT_EQ(rightings, 2);  // at 0 s and once the 2 s have run out

    cam->restTime = 0.0f;
    // With the bike at 40 degrees and the camera at -25, the result tells which of the two
    // headings was used.
    f.parts.root->transform().setRotation(euler(0, 40, 0));
    cam->transform().setRotation(euler(20, -25, 0));
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restTime, 2.0f);
    EXPECT_LT(angleBetween(f.body().rotation(), euler(0, -25, 0)), 0.5f) << "upright, facing the camera's heading";
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restTime, 2.0f);
}

TEST_F(CameraFixture, PoliceLightsKeyOnlyOnBikesThatHaveThem) {
    press(Key::E);
    press(Key::E);
    EXPECT_EQ(cam->PLValue, 0) << "no lights, no change";
    PoliceLights& lights = f.parts.root->addComponent<PoliceLights>();
    // The lights start on, so the first press switches them off.
    const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, true}, {0, false}};
    for (const auto& [value, on] : expected) {
        press(Key::E);
        EXPECT_EQ(cam->PLValue, value);
        EXPECT_EQ(lights.activeLight, on);
    }
    // Switched by something else in between, the key still flips what the lights show.
    lights.activeLight = true;
    // PLValue is 0 here from the last press while the lights are on; flipping the stored value
    // alone would give 1 and keep them lit.
    press(Key::E);
    EXPECT_FALSE(lights.activeLight);
    EXPECT_EQ(cam->PLValue, 0);
}

TEST_F(CameraFixture, CrashFreezesThePositionAndWatchesTheRider) {
    BikeControl& bike = frozenBike();
    f.step();
    const Vec3 before = cam->transform().position();
    bike.crash = true;
    // The rider is set 6 m off along both x and z at the camera's height, so looking at the rider
    // means facing (1, 0, 1) normalised.
    cam->BikerMan->setPosition(before + Vec3(6, 0, 6));
    f.step(5);
    EXPECT_NEAR(glm::length(cam->transform().position() - before), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(Vec3(1, 0, 1))), 1.0f, 1e-4f);
}

TEST_F(CameraFixture, WithoutTargetNothingMoves) {
    cam->target = nullptr;
    cam->transform().setPosition({1, 2, 3});
    cam->BikeUI.speedText->text = "untouched";
    f.step(3);
    EXPECT_EQ(cam->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(cam->BikeUI.speedText->text, "untouched");
}

// No frame runs between the calls and the checks, so the values are those the hooks wrote, before
// the bike's own step can change them.
TEST_F(CameraFixture, TouchHooksWriteIntoTheBike) {
    cam->BikeAccelForward(0.7f);
    cam->BikeAccelBack(-0.4f);
    cam->BikeSteer(-1.0f);
    cam->BikeHandBrake(true);
    cam->BikeShift(true);
    const BikeControl& b = f.bike();
    EXPECT_FLOAT_EQ(b.accelFwd, 0.7f);
    EXPECT_FLOAT_EQ(b.accelBack, -0.4f);
    EXPECT_FLOAT_EQ(b.steerAmount, -1.0f);
    EXPECT_TRUE(b.brake);
    EXPECT_TRUE(b.shift);
}

} // namespace
} // namespace skid

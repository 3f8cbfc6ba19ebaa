// The real scenes, loaded headless the way the app loads them, ridden for ten seconds.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AI_Path.h"
#include "frontend/SavedRecord.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiPointerEvents.h"
#include "race/LoopAutopilot.h"
#include "tests/support/TestAssets.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/BikeControl.h"
#include "vehicle/Skidmarks.h"
#include "SceneRig.h"

namespace skid {
namespace {

bool logged(Engine& e, const std::string& start) {
    for (const LogLine& l : e.log().lines())
        if (l.text.rfind(start, 0) == 0) return true;
    return false;
}

struct RideCase {
    const char* scene;
    bool autopilot;
    int track;
    bool reversed;
    size_t riders;
};

std::string caseName(const RideCase& c) {
    return std::string(c.scene) + (c.autopilot ? "_Autopilot" : "_Keys") + "_Track" + std::to_string(c.track) +
           (c.reversed ? "_Reversed" : "");
}

void PrintTo(const RideCase& c, std::ostream* os) { *os << caseName(c); }

class SceneRide : public ::testing::TestWithParam<RideCase> {};

// Ten seconds in, the player's bike has gone a good way along the road, the chase camera is
// close behind it, and the ride's status lists every rider on the path it should be on.
TEST_P(SceneRide, BuildsAndRidesTenSeconds) {
    const RideCase& c = GetParam();
    GameContext context;
    context.autopilot = c.autopilot;
    context.track = c.track;
    context.reversed = c.reversed;
    test::SceneRig rig(context);
    ASSERT_TRUE(rig.load(c.scene));
    if (!c.autopilot) rig.keys->setAxis("Vertical", 1.0f);  // full throttle on the keys
    rig.seconds(0.5f);
    RideStatus* status = rig.status();
    ASSERT_NE(status, nullptr) << "no RideStatus object";
    const std::vector<RiderStatus> riders = status->riders();
    ASSERT_EQ(riders.size(), c.riders);
    EXPECT_TRUE(riders.front().isPlayer);
    GameObject* player = rig.engine.find(riders.front().name);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->transform().findDeep("BrakeLightLeft"), nullptr) << "the effects kit was not fitted";
    const Vec3 start = player->transform().position();
    const int startIndex = riders.front().currentIndex;

    rig.seconds(10.0f);
    const Vec3 end = player->transform().position();
    EXPECT_TRUE(isFinite(end));
    EXPECT_GT(glm::length(end - start), 60.0f) << "the player's bike barely moved";
    EXPECT_GT(std::abs(status->riders().front().currentIndex - startIndex), 4) << "no nodes passed";
    Camera* cam = Renderer::mainCamera(rig.engine);
    ASSERT_NE(cam, nullptr);
    const BikeControl* bike = player->getComponent<BikeControl>();
    if (bike->crash) {
        // Full throttle on the keys leaves the test loop at its first bend: the thrown rider is
        // in view.
        const Vec3 toRider = bike->bikeSetting.bikerMan->position() - cam->transform().position();
        EXPECT_GT(glm::dot(glm::normalize(toRider), cam->transform().forward()), 0.99f) << "the camera lost the rider";
    } else {
        EXPECT_LT(glm::length(cam->transform().position() - end), 12.0f) << "the camera lost the bike";
    }
    for (const RiderStatus& r : status->riders()) {
        const GameObject* o = rig.engine.find(r.name);
        ASSERT_NE(o, nullptr) << r.name;
        EXPECT_GT(o->transform().position().y, -5.0f) << r.name << " fell through the world";
    }
    EXPECT_FALSE(status->playerRaceTime().has_value()) << "nobody finishes a track in ten seconds";
    for (const LogLine& l : rig.engine.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    EXPECT_EQ(rig.engine.log().count("Had to increase the current index coz AI was getting spawned again and again "
                                     "at the same point"),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneRide,
    ::testing::Values(RideCase{"Test_Ride", false, 0, false, 1}, RideCase{"Test_Ride", true, 0, false, 1},
                      RideCase{"Practice", false, 0, false, 4}, RideCase{"Practice", true, 2, true, 4}),
    [](const ::testing::TestParamInfo<RideCase>& param) { return caseName(param.param); });

// A ride asked of data that does not have it is refused, and nothing of it is left to run:
// before, track 99 rode track 0 and a reversed Forest Loop rode forward, both as if all
// were well.
TEST(SceneRefusal, ARideTheDataDoesNotHaveIsRefusedWholly) {
    struct Case {
        const char* what;
        int track;
        bool reversed;
        int bike;
        const char* file;   // end of the refused file's name
        const char* field;
        const char* reason;  // part of it
    };
    const Case cases[] = {
        {"track 99", 99, false, 0, "tracks/index.json", "files", "has no entry 99 (it lists 0 ... 3)"},
        {"bike 5", 0, false, 5, "bikes/index.json", "files", "has no entry 5 (it lists 0 ... 3)"},
        {"forest loop reversed", 1, true, 0, "tracks/forest_loop.json", "reversible", "Forest Loop has no reversed race"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameContext context;
        context.autopilot = true;
        context.track = c.track;
        context.reversed = c.reversed;
        context.bike = c.bike;
        test::SceneRig rig(context);
        EXPECT_FALSE(rig.load("Practice"));
        const std::optional<DataError>& why = rig.engine.sceneRefusal();
        ASSERT_TRUE(why.has_value());
        EXPECT_TRUE(why->file.ends_with(c.file)) << why->file;
        EXPECT_EQ(why->field, c.field);
        EXPECT_NE(why->reason.find(c.reason), std::string::npos) << why->reason;
        EXPECT_EQ(rig.engine.find("RideStatus"), nullptr);
        EXPECT_EQ(rig.engine.findFirst<AI_Path>(true), nullptr) << "the track built before the refusal is gone";
        EXPECT_TRUE(logged(rig.engine, "Scene \"Practice\" refused its data: "));
    }
}

// The touch buttons drive the bike as the keys do: throttle held, the bike goes.
TEST(SceneUse, TouchThrottleMovesTheTestBike) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Test_Ride"));
    rig.seconds(0.2f);
    GameObject* button = rig.engine.find("Throttle");
    ASSERT_NE(button, nullptr);
    auto* pointer = button->getComponent<UiPointerEvents>();
    ASSERT_NE(pointer, nullptr);
    GameObject* bike = rig.engine.find("Bike");
    ASSERT_NE(bike, nullptr);
    const Vec3 start = bike->transform().position();
    pointer->pointerDown(UiPointer{});
    rig.seconds(5.0f);
    EXPECT_GT(bike->getComponent<BikeControl>()->speed, 20.0f);
    pointer->pointerUp(UiPointer{});
    EXPECT_GT(glm::length(bike->transform().position() - start), 20.0f);
}

// The simple scheme reads boost from the shift keys; the on-screen NOS button must work there
// too, and let go it must stop.
TEST(SceneUse, OnScreenBoostButtonBoostsInTheSimpleScheme) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Test_Ride"));
    rig.seconds(0.2f);
    auto* throttle = rig.engine.find("Throttle")->getComponent<UiPointerEvents>();
    GameObject* nos = rig.engine.find("BoostButton");
    ASSERT_NE(nos, nullptr);
    auto* boost = nos->getComponent<UiPointerEvents>();
    BikeControl& bike = *rig.engine.find("Bike")->getComponent<BikeControl>();
    ASSERT_EQ(bike.controlMode, ControlMode::simple);
    throttle->pointerDown(UiPointer{});
    rig.seconds(3.0f);
    EXPECT_FALSE(bike.shift);
    boost->pointerDown(UiPointer{});
    rig.seconds(1.0f);
    EXPECT_TRUE(bike.shift);
    EXPECT_LT(bike.powerShift, 100.0f) << "the boost reservoir is being used";
    boost->pointerUp(UiPointer{});
    rig.seconds(0.1f);
    EXPECT_FALSE(bike.shift);
    throttle->pointerUp(UiPointer{});
}

// On Canyon Run's dirt the rear wheel throws dust, and a handbrake slide on its street start
// lays skid marks on the road: the ride's scene has the one skid mark mesh.
TEST(SceneUse, DirtThrowsDustAndASlideLeavesSkidMarks) {
    GameContext context;
    context.track = 0;
    test::SceneRig rig(context);
    ASSERT_TRUE(rig.load("Practice"));
    GameObject& bike = *rig.engine.find("Player");
    BikeControl& control = *bike.getComponent<BikeControl>();
    Skidmarks* marks = rig.engine.findFirst<Skidmarks>();
    ASSERT_NE(marks, nullptr);
    rig.keys->setAxis("Vertical", 1.0f);
    rig.seconds(3.0f);
    rig.keys->setAxis("Horizontal", 1.0f);
    rig.keys->holdKey(Key::Space, true);  // the handbrake, turning: the rear slides
    rig.keys->setButton("Jump", true);
    rig.seconds(1.0f);
    EXPECT_GT(marks->numMarks, 10) << "a slide leaves marks";
    rig.keys->holdKey(Key::Space, false);
    rig.keys->setButton("Jump", false);
    rig.keys->setAxis("Horizontal", 0.0f);

    // The dirt runs from the track's 14th point towards the next.
    const Vec3 from(-294.83f, 17.0f, 582.26f), to(-317.37f, 17.0f, 607.59f);
    bike.setActive(false);
    bike.transform().setPositionAndRotation(from + glm::normalize(to - from) * 2.0f, lookRotation(to - from));
    bike.setActive(true);
    rig.seconds(2.0f);
    GameObject* rear = control.Particle[BikeControl::kRear];
    ASSERT_NE(rear, nullptr);
    ParticleSystem* dust = rear->getComponentInChildren<ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->emitting) << "rolling on dirt at speed " << control.speed;
    EXPECT_GT(dust->particleCount(), 50);
    EXPECT_NEAR(dust->startColor.r, rig.surfaces.find("dirt")->dust.r, 1e-6f);
}

// Unattended runs need a ride that never ends: the autopilot starts its next lap of the
// test loop as soon as it finishes one, and the ride's status remembers the first.
TEST(SceneUse, AutopilotLapsTheTestLoopAgainAndAgain) {
    GameContext context;
    context.autopilot = true;
    test::SceneRig rig(context);
    ASSERT_TRUE(rig.load("Test_Ride"));
    rig.seconds(0.5f);
    auto* loop = rig.engine.find("Bike")->getComponent<LoopAutopilot>();
    ASSERT_NE(loop, nullptr);
    for (int s = 0; s < 240 && loop->laps() < 2; ++s) rig.seconds(1.0f, 1.0f / 30.0f);
    EXPECT_GE(loop->laps(), 2);
    const RiderStatus bike = rig.status()->riders().front();
    EXPECT_TRUE(bike.finished);
    EXPECT_LT(bike.currentIndex, 40) << "a new lap starts from the start node";
    EXPECT_TRUE(rig.status()->playerRaceTime().has_value());
}

// A bare engine (physics only: no input, UI, sound or renderer) builds the same rides.
TEST(SceneUse, RidesBuildOnAnEngineWithPhysicsOnly) {
    for (const char* scene : {"Test_Ride", "Practice"}) {
        Engine engine;
        engine.log().setEcho(false);
        engine.addSystem<PhysicsWorld>();
        GameContext context;
        context.assetsDir = test::assetsDir();
        context.autopilot = true;
        registerScenes(engine, context);
        ASSERT_TRUE(engine.loadScene(scene)) << scene;
        engine.run(120);
        EXPECT_NE(engine.find("RideStatus"), nullptr) << scene;
        EXPECT_EQ(engine.find("Canvas"), nullptr) << scene << ": no UI system, no dashboard";
    }
}

// The menu scene gives the first-run coins once; the race scene loads (empty for now).
TEST(SceneUse, MenuGrantsFirstRunCoinsOnce) {
    test::SceneRig rig;
    ASSERT_TRUE(rig.load("Main_Menu"));
    PrefsStore& prefs = *rig.engine.system<PrefsStore>();
    EXPECT_EQ(prefs.readInt(SavedRecord::Money), 0) << "granted when the main menu first runs";
    rig.engine.run(1);
    EXPECT_EQ(prefs.readInt(SavedRecord::Money), SavedRecord::firstRunCoins);
    ASSERT_TRUE(rig.engine.loadScene("Main_Menu"));
    rig.engine.run(1);
    EXPECT_EQ(prefs.readInt(SavedRecord::Money), SavedRecord::firstRunCoins);
    EXPECT_TRUE(rig.engine.loadScene("Main_Game"));
}

} // namespace
} // namespace skid

// The two ways of handing the camera and control from bike to bike, on three real bikes in
// the shared headless world: BikeSwitch (control and camera, by index from an on-screen
// control) and Change_Bikes (one bike shown at a time, in turn or by index).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeSwitch.h"
#include "vehicle/Change_Bikes.h"

namespace skid {
namespace {

// Checks what moves when one bike takes over from another: the control flag or the active object,
// the camera's target, its list of view points, its rider and its view index. The fixture sets up
// the bikes, a camera aimed at the first and a captured log; its tests add a switching component,
// step a frame and then call it directly. The controlled() and shown() helpers turn the bikes'
// state into vectors, so a single comparison also catches a second bike left on. Indices outside
// the list are tried too, and the last test works on a bare engine without real bikes.
constexpr const char* kInvalid = "Invalid value passed in bike switching.";

// Index i stands for the same bike in the vector, in its name (Bike0 to Bike2) and in the expected
// values. The pointers refer to objects living in f.engine, so they hold only as long as f does.
class ThreeBikes : public ::testing::Test {
protected:
    ThreeBikes() {
        // The fixture's own bike gets a name in the same pattern, because the tests look for it in
        // the log line of a switch.
        f.parts.root->setName("Bike0");
        bikes.push_back(f.parts.root);
        for (int i = 1; i < 3; ++i) {
            const BikeParts more = BikeFactory::build(f.engine, test::sportBike(),
                                                      Vec3(6.0f * static_cast<float>(i), test::kBikeRestHeight, -4800.0f),
                                                      Quat(1, 0, 0, 0), "Bike" + std::to_string(i));
            bikes.push_back(more.root);
        }
        // Each bike's own views, so a test can tell whose the camera holds.
        bikes[2]->getComponent<BikeControl>()->bikeSetting.cameraSwitchView.resize(1);
        cameraObject = &f.engine.createObject("RaceCamera");
        camera = &cameraObject->addComponent<BikeCamera>();
        camera->target = &bikes[0]->transform();
        f.engine.log().startCapture();
    }
    BikeControl& control(int i) const { return *bikes[static_cast<size_t>(i)]->getComponent<BikeControl>(); }
    std::vector<bool> controlled() const {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(control(i).activeControl);
        return out;
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const GameObject* b : bikes) out.push_back(b->activeSelf());
        return out;
    }

    test::BikeFixture f{Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f};
    std::vector<GameObject*> bikes;
    GameObject* cameraObject = nullptr;
    BikeCamera* camera = nullptr;
};

TEST_F(ThreeBikes, BikeSwitchHandsCameraAndControlToOneBikeOrNone) {
    BikeSwitch& bs = f.engine.createObject("Switcher").addComponent<BikeSwitch>();
    for (GameObject* b : bikes) bs.Bikes.push_back(&b->transform());
    bs.MyCamera = &cameraObject->transform();
    f.step();
    struct Case {
        int current;
        std::vector<bool> controlled;
        int followed;  // -1: the camera keeps what it had
    };
    // The indices -1 and 3 lie one step outside 0 to 2: then every bike loses control, while the
    // camera stays with the bike it had.
    const std::vector<Case> cases = {
        {1, {false, true, false}, 1},   {2, {false, false, true}, 2}, {0, {true, false, false}, 0},
        {-1, {false, false, false}, -1}, {3, {false, false, false}, -1},
    };
    for (const Case& c : cases) {
        // All three start with control, so a false afterwards can only come from this call.
        for (int i = 0; i < 3; ++i) control(i).activeControl = true;
        // A value other than 0 shows both the reset on a valid index and the lack of one on an
        // invalid index.
        camera->Switch = 2;
        const Transform* before = camera->target;
        const std::vector<Transform*> viewsBefore = camera->cameraSwitchView;
        bs.CurrentBikeActive(c.current);
        EXPECT_EQ(controlled(), c.controlled) << "current " << c.current;
        if (c.followed < 0) {
            EXPECT_EQ(camera->target, before) << "current " << c.current;
            EXPECT_EQ(camera->Switch, 2) << "current " << c.current;
            EXPECT_EQ(camera->cameraSwitchView, viewsBefore) << "current " << c.current;
            continue;
        }
        const BikeControl& chosen = control(c.followed);
        EXPECT_EQ(camera->target, &bikes[static_cast<size_t>(c.followed)]->transform());
        EXPECT_EQ(camera->Switch, 0) << "back to the chase view";
        EXPECT_EQ(camera->cameraSwitchView, chosen.bikeSetting.cameraSwitchView);
        EXPECT_EQ(camera->BikerMan, chosen.bikeSetting.bikerMan);
    }

    // Without a camera the control still moves.
    bs.MyCamera = nullptr;
    // The last case left no bike with control, so this call has to switch bike 2 on and not merely
    // clear the others.
    bs.CurrentBikeActive(2);
    EXPECT_EQ(controlled(), (std::vector<bool>{false, false, true}));
}

TEST_F(ThreeBikes, ChangeBikesShowsOneBikeAtATimeInTurnOrByIndex) {
    Change_Bikes& cb = cameraObject->addComponent<Change_Bikes>();
    // The list must be filled before the step, since the component's first run shows its first
    // bike.
    cb.allBikes = bikes;
    f.step();
    EXPECT_EQ(cb.thisBC, camera);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "bike 0 when first run";
    EXPECT_TRUE(f.engine.log().contains("Switched bike to Bike0"));

    struct Case {
        const char* call;
        int argument;  // for ChangeBike; NextBike takes none
        int expected;  // the bike shown after it, -1 for the invalid line and no change
    };
    // The rows build on one another: 0 goes to 1, 2 and back to 0, the two refused calls leave 0,
    // index 2 is chosen, and the next wraps to 0 again. Choosing 1 twice must succeed and log both
    // times.
    const std::vector<Case> cases = {
        {"NextBike", 0, 1},    {"NextBike", 0, 2},     {"NextBike", 0, 0},  // wraps from the last
        {"ChangeBike", -1, -1}, {"ChangeBike", 3, -1},  // one past either end
        {"ChangeBike", 2, 2},  {"NextBike", 0, 0},     // the next after a bike chosen by index
        {"ChangeBike", 1, 1},  {"ChangeBike", 1, 1},
    };
    int current = 0;
    for (const Case& c : cases) {
        const std::string label = std::string(c.call) + " " + std::to_string(c.argument);
        // Without clearing, a line from an earlier row could satisfy this one.
        f.engine.log().clearCaptured();
        const std::vector<bool> before = shown();
        const Transform* target = camera->target;
        if (std::string(c.call) == "NextBike") cb.NextBike();
        else cb.ChangeBike(c.argument);
        if (c.expected < 0) {
            EXPECT_TRUE(f.engine.log().contains(kInvalid)) << label;
            EXPECT_EQ(shown(), before) << label;
            EXPECT_EQ(camera->target, target) << label;
            EXPECT_EQ(cb.index, current) << label;
            continue;
        }
        current = c.expected;
        std::vector<bool> only(3, false);
        only[static_cast<size_t>(current)] = true;
        EXPECT_EQ(shown(), only) << label;
        EXPECT_EQ(cb.index, current) << label;
        EXPECT_EQ(camera->target, &bikes[static_cast<size_t>(current)]->transform()) << label;
        EXPECT_EQ(camera->BikerMan, control(current).bikeSetting.bikerMan) << label;
        EXPECT_TRUE(f.engine.log().contains("Switched bike to Bike" + std::to_string(current))) << label;
    }
}

TEST_F(ThreeBikes, ChangeBikesKeepsTheShownBikeMovingAndGivesTheCameraItsViews) {
    Change_Bikes& cb = cameraObject->addComponent<Change_Bikes>();
    cb.allBikes = bikes;
    f.step();
    Rigidbody& body = *bikes[0]->getComponent<Rigidbody>();
    body.setVelocity(Vec3(0.0f, 0.0f, 10.0f));
    // Index 0 is already on show; the limit of 9 below leaves room for the speed lost in one
    // frame.
    cb.ChangeBike(0);
    f.step();
    EXPECT_GT(body.velocity().z, 9.0f) << "switching to the bike on show must not stop it";

    camera->Switch = 2;  // the second view point of bike 0
    cb.ChangeBike(1);
    EXPECT_EQ(camera->cameraSwitchView, control(1).bikeSetting.cameraSwitchView);
    // Switch 2 survives because bike 1 still has its second view point; only bike 2's list was cut
    // to one.
    EXPECT_EQ(camera->Switch, 2);
    cb.ChangeBike(2);  // has one view point only
    EXPECT_EQ(camera->cameraSwitchView, control(2).bikeSetting.cameraSwitchView);
    EXPECT_EQ(camera->Switch, 0) << "a view the new bike does not have falls back to the chase view";
}

TEST(ChangeBikes, AnEmptyListOrNoCameraLogsAndKeepsGoing) {
    Engine engine;
    engine.log().setEcho(false);
    engine.log().startCapture();
    GameObject& cam = engine.createObject("RaceCamera");
    Change_Bikes& cb = cam.addComponent<Change_Bikes>();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(cb.thisBC, nullptr);
    EXPECT_EQ(engine.log().count(kInvalid), 1) << "nothing to show when first run";
    // On an empty list there is no next bike: the index stays 0 and the invalid line is logged a
    // second time.
    cb.NextBike();
    EXPECT_EQ(cb.index, 0);
    EXPECT_EQ(engine.log().count(kInvalid), 2);

    GameObject& only = engine.createObject("Lonely");
    cb.allBikes = {&only};
    cb.NextBike();
    EXPECT_TRUE(only.activeSelf());
    EXPECT_TRUE(engine.log().contains("Switched bike to Lonely")) << "no camera, no BikeControl: still shown";
}

} // namespace
} // namespace skid

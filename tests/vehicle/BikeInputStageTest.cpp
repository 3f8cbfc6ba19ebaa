// The input stage's schemes and the on-screen button ramp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeInputStage.h"
#include "vehicle/RCCUIController.h"

namespace skid {
namespace {

struct Buttons {
    float steerUp = 0.0f, steerDown = 0.0f, throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
};

struct InputCase {
    std::string name;
    ControlMode mode = ControlMode::simple;
    bool activeControl = true;
    bool ai = false;
    bool crash = false;
    bool tilt = false;
    bool withButtons = false;
    Buttons buttons;
    float horizontal = 0.0f, vertical = 0.0f;
    bool space = false, jump = false, leftShift = false;
    float tiltX = 0.0f;
    // touch hooks
    float accelFwd = 0.0f, accelBack = 0.0f, steerAmount = 0.0f;
    // state before the stage
    float steer = 0.0f, accel = 0.0f;
    bool brake = false, shift = false;
    // expected
    float eSteer = 0.0f, eAccel = 0.0f;
    bool eBrake = false, eShift = false;
};

TEST(BikeInputStage, SchemesProduceTheFourInputs) {
    const std::vector<InputCase> cases = {
        {.name = "not under control: all reset", .activeControl = false, .steer = 0.5f, .accel = 1.0f,
         .brake = true, .shift = true},
        {.name = "computer rider keeps its values", .activeControl = false, .ai = true, .steer = 0.5f,
         .accel = 1.0f, .eSteer = 0.5f, .eAccel = 1.0f},
        {.name = "axes: steer approaches by 0.1, throttle copied", .horizontal = 1.0f, .vertical = 0.7f,
         .eSteer = 0.1f, .eAccel = 0.7f},
        {.name = "axis steer arrives when within 0.1", .horizontal = -0.5f, .steer = -0.45f, .eSteer = -0.5f},
        {.name = "no axis, no buttons: steer unchanged, accel 0", .steer = 0.3f, .accel = 1.0f, .eSteer = 0.3f},
        {.name = "buttons: steer sum and throttle sum", .withButtons = true,
         .buttons = {.steerUp = 1.0f, .steerDown = -0.4f, .throttle = 0.3f}, .eSteer = 0.1f, .eAccel = 0.3f},
        {.name = "brake button gives negative accel", .withButtons = true, .buttons = {.brake = -1.0f},
         .eAccel = -1.0f},
        {.name = "axis wins over buttons", .withButtons = true, .buttons = {.throttle = 1.0f}, .vertical = -0.2f,
         .eAccel = -0.2f},
        {.name = "handbrake button engages only at exactly 1", .withButtons = true,
         .buttons = {.handbrake = 0.99f}},
        {.name = "handbrake button at 1", .withButtons = true, .buttons = {.handbrake = 1.0f}, .eBrake = true},
        {.name = "space held: brake follows Jump, not the button", .withButtons = true,
         .buttons = {.handbrake = 1.0f}, .space = true, .jump = false},
        {.name = "space and Jump", .space = true, .jump = true, .eBrake = true},
        {.name = "shift key boosts", .leftShift = true, .eShift = true},
        {.name = "tilt wins over keys and buttons, unsmoothed", .tilt = true, .withButtons = true,
         .buttons = {.steerUp = 1.0f}, .horizontal = 1.0f, .tiltX = 0.3f, .steer = -0.5f, .eSteer = 0.6f},
        {.name = "tilt beyond full lock steers full lock", .tilt = true, .tiltX = 1.7f, .eSteer = 1.0f},
        {.name = "tilt beyond full lock, left", .tilt = true, .tiltX = -2.0f, .eSteer = -1.0f},
        {.name = "crashed simple scheme: everything at rest", .crash = true, .horizontal = 1.0f,
         .vertical = 1.0f, .leftShift = true, .steer = 0.8f},
        {.name = "touch: forward wins, steer approaches by 0.07", .mode = ControlMode::touch, .accelFwd = 0.6f,
         .accelBack = -1.0f, .steerAmount = 1.0f, .brake = true, .shift = true, .eSteer = 0.07f,
         .eAccel = 0.6f, .eBrake = true, .eShift = true},
        {.name = "touch: back when forward is 0, crash ignored", .mode = ControlMode::touch, .crash = true,
         .accelBack = -0.8f, .steerAmount = -0.05f, .eSteer = -0.05f, .eAccel = -0.8f},
        {.name = "unknown scheme changes nothing", .mode = static_cast<ControlMode>(3), .vertical = 1.0f,
         .steer = 0.2f, .accel = -0.5f, .brake = true, .eSteer = 0.2f, .eAccel = -0.5f, .eBrake = true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto backend = std::make_unique<ScriptedInput>();
        ScriptedInput& script = *backend;
        Input input(std::move(backend));
        script.setAxis("Horizontal", c.horizontal);
        script.setAxis("Vertical", c.vertical);
        script.holdKey(Key::Space, c.space);
        script.setButton("Jump", c.jump);
        script.holdKey(Key::LeftShift, c.leftShift);
        script.setAcceleration(Vec3(c.tiltX, 0.0f, 0.0f));
        input.beginFrame(engine, 0.02f);

        RCCUIController up, down, throttle, brake, handbrake;
        up.input = c.buttons.steerUp;
        down.input = c.buttons.steerDown;
        throttle.input = c.buttons.throttle;
        brake.input = c.buttons.brake;
        handbrake.input = c.buttons.handbrake;

        BikeControl bike;
        bike.controlMode = c.mode;
        bike.activeControl = c.activeControl;
        bike.isAIControlled = c.ai;
        bike.crash = c.crash;
        bike.tiltControls = c.tilt;
        bike.tiltSen = 2.0f;
        if (c.withButtons) {
            bike.fakeHorizontalUp = &up;
            bike.fakeHorizontalDown = &down;
            bike.fakeVerticalUp = &throttle;
            bike.fakeVerticalDown = &brake;
            bike.fakeJump = &handbrake;
        }
        bike.accelFwd = c.accelFwd;
        bike.accelBack = c.accelBack;
        bike.steerAmount = c.steerAmount;
        bike.steer = c.steer;
        bike.accel = c.accel;
        bike.brake = c.brake;
        bike.shift = c.shift;

        BikeInputStage::apply(bike, &input);
        EXPECT_NEAR(bike.steer, c.eSteer, 1e-5f);
        EXPECT_NEAR(bike.accel, c.eAccel, 1e-5f);
        EXPECT_EQ(bike.brake, c.eBrake);
        EXPECT_EQ(bike.shift, c.eShift);
    }
}

TEST(RCCUIController, RampRisesAndFallsAtSensitivity) {
    struct Phase {
        bool pressing;
        float seconds;
        float expected;
    };
    struct Case {
        std::string name;
        int direction;
        std::vector<Phase> phases;
    };
    const std::vector<Case> cases = {
        {"positive: 0.3 after 0.1 s, full from 1/3 s, back to 0", 1,
         {{true, 0.1f, 0.3f}, {true, 0.25f, 1.0f}, {true, 1.0f, 1.0f}, {false, 0.1f, 0.7f}, {false, 0.5f, 0.0f}}},
        {"negative button goes to -1", -1,
         {{true, 0.1f, -0.3f}, {true, 1.0f, -1.0f}, {false, 0.2f, -0.4f}, {false, 1.0f, 0.0f}}},
        {"released at rest stays at 0", 1, {{false, 1.0f, 0.0f}}},
        // any other direction clamps like a negative button, so a positive press of 2 stays at 0
        {"direction 2 is clamped to the negative range", 2, {{true, 0.1f, 0.0f}, {false, 0.1f, -0.6f}, {false, 1.0f, -1.0f}}},
    };
    for (const Case& c : cases) {
        RCCUIController button;
        button.direction = c.direction;
        for (size_t i = 0; i < c.phases.size(); ++i) {
            SCOPED_TRACE(c.name + ", phase " + std::to_string(i));
            const Phase& p = c.phases[i];
            if (p.pressing) button.onPointerDown();
            else button.onPointerUp();
            const int frames = static_cast<int>(p.seconds * 60.0f + 0.5f);
            for (int f = 0; f < frames; ++f) button.ramp(1.0f / 60.0f);
            EXPECT_NEAR(button.input, p.expected, 1e-4f);
        }
    }
    // The handbrake needs exactly 1: the ramp must land on it, not near it.
    RCCUIController held;
    held.onPointerDown();
    for (int f = 0; f < 30; ++f) held.ramp(1.0f / 60.0f);
    EXPECT_TRUE(BikeControl::FloatToBool(held.input));
}

} // namespace
} // namespace skid

#include "vehicle/BikeInputStage.h"

#include "platform/input/Input.h"
#include "vehicle/BikeControl.h"
#include "vehicle/RCCUIController.h"

namespace skid {

void BikeInputStage::apply(BikeControl& bike, const Input* input) {
    if (!bike.activeControl) {
        // A computer rider's values are left as its driver wrote them.
        if (!bike.isAIControlled) {
            bike.steer = 0.0f;
            bike.accel = 0.0f;
            bike.shift = false;
            bike.brake = false;
        }
        return;
    }
    switch (bike.controlMode) {
    case ControlMode::touch: touchScheme(bike); break;
    case ControlMode::simple: simpleScheme(bike, input); break;
    default: break;  // an unknown scheme changes nothing
    }
}

void BikeInputStage::touchScheme(BikeControl& bike) {
    // brake and shift hold whatever the camera hooks last set.
    bike.accel = bike.accelFwd != 0.0f ? bike.accelFwd : bike.accelBack;
    bike.steer = approach(bike.steer, bike.steerAmount, 0.07f);
}

void BikeInputStage::simpleScheme(BikeControl& bike, const Input* input) {
    bike.shift = false;
    bike.accel = 0.0f;
    bike.brake = false;
    if (bike.crash) {
        bike.steer = 0.0f;
        return;
    }
    simpleSteer(bike, input);
    simpleThrottle(bike, input);
    simpleHandbrake(bike, input);
    bike.shift = input && (input->key(Key::LeftShift) || input->key(Key::RightShift));
}

void BikeInputStage::simpleSteer(BikeControl& bike, const Input* input) {
    const float h = input ? input->axis("Horizontal") : 0.0f;
    if (h != 0.0f) {
        bike.steer = approach(bike.steer, h, 0.1f);
    } else if (bike.fakeHorizontalUp) {
        bike.steer = approach(bike.steer, bike.fakeHorizontalUp->input + bike.fakeHorizontalDown->input, 0.1f);
    }
    // Tilt replaces the value above, unsmoothed. A hard shake of the phone reads well over
    // 1 g, and steer past full lock would turn the front wheel past its limit.
    if (bike.tiltControls && input) bike.steer = clamp(input->acceleration().x * bike.tiltSen, -1.0f, 1.0f);
}

void BikeInputStage::simpleThrottle(BikeControl& bike, const Input* input) {
    const float v = input ? input->axis("Vertical") : 0.0f;
    if (v != 0.0f) {
        bike.accel = v;
    } else if (bike.fakeVerticalDown) {
        bike.accel = bike.fakeVerticalDown->input + bike.fakeVerticalUp->input;
    }
}

void BikeInputStage::simpleHandbrake(BikeControl& bike, const Input* input) {
    if (input && input->key(Key::Space)) {
        bike.brake = input->button("Jump");
    } else if (bike.fakeJump) {
        bike.brake = bike.fakeJump->input == 1.0f;
    }
}

} // namespace skid

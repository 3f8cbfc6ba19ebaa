#include "vehicle/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/RCCUIController.h"

namespace skid {

namespace {

RCCUIController* ramp(UiButton* button, int direction) {
    if (!button) return nullptr;
    auto& c = button->gameObject().addComponent<RCCUIController>();
    c.direction = direction;
    button->onPointerDown.push_back([&c](const UiPointer&) { c.onPointerDown(); });
    button->onPointerUp.push_back([&c](const UiPointer&) { c.onPointerUp(); });
    return &c;
}

} // namespace

void TouchControls::wire(const TouchButtons& w, BikeControl& bike, BikeCamera* camera) {
    bike.fakeHorizontalUp = ramp(w.right, 1);
    bike.fakeHorizontalDown = ramp(w.left, -1);
    bike.fakeVerticalUp = ramp(w.throttle, 1);
    bike.fakeVerticalDown = ramp(w.brake, -1);
    bike.fakeJump = ramp(w.handbrake, 1);
    // Boost has no button field in the simple scheme, which reads the shift keys: the button
    // holds a shift key of its own for that scheme and calls the touch scheme's hook too.
    if (w.boost) {
        Input* input = bike.engine().system<Input>();
        auto hold = [input, camera](bool on) {
            if (input) input->holdScreenKey(Key::LeftShift, on);
            if (camera) camera->BikeShift(on);
        };
        w.boost->onPointerDown.push_back([hold](const UiPointer&) { hold(true); });
        w.boost->onPointerUp.push_back([hold](const UiPointer&) { hold(false); });
    }
}

} // namespace skid

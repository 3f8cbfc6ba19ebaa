/*
 * Gives each riding button a ramp controller on its own object, driven by the button's press and
 * release lists, and hands the bike a pointer to it. A button the screen lacks leaves a null
 * pointer in that field of the bike.
 */
#include "content/TouchControls.h"

#include "content/DashboardLayout.h"
#include "platform/core/GameObject.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/RCCUIController.h"

namespace skid {

namespace {

RCCUIController* ramp(UiButton* button, int direction) {
    if (!button) return nullptr;
    auto& c = button->gameObject().addComponent<RCCUIController>();
    c.direction = direction;
    // The handlers hold the controller by reference, so it must live as long as the button can
    // still call them.
    button->onPointerDown.push_back([&c](const UiPointer&) { c.onPointerDown(); });
    button->onPointerUp.push_back([&c](const UiPointer&) { c.onPointerUp(); });
    return &c;
}

} // namespace

void TouchControls::wire(const DashboardWidgets& w, BikeControl& bike, BikeCamera* camera) {
    bike.fakeHorizontalUp = ramp(w.right, 1);
    bike.fakeHorizontalDown = ramp(w.left, -1);
    bike.fakeVerticalUp = ramp(w.throttle, 1);
    bike.fakeVerticalDown = ramp(w.brake, -1);
    bike.fakeJump = ramp(w.handbrake, 1);
    // The boost needs both its button and a camera; without either, nothing is hooked up.
    if (w.boostButton && camera) {
        w.boostButton->onPointerDown.push_back([camera](const UiPointer&) { camera->BikeShift(true); });
        w.boostButton->onPointerUp.push_back([camera](const UiPointer&) { camera->BikeShift(false); });
    }
}

} // namespace skid

/*
 * Moves a button's output toward its full end while held and back to 0 after release, once per
 * frame.
 */
#include "vehicle/RCCUIController.h"

#include "platform/core/Engine.h"

namespace skid {

void RCCUIController::ramp(float dt) {
    // At sensitivity 3 a held positive button goes from 0 to 1 in a third of a second.
    input += (pressing ? 1.0f : -1.0f) * dt * sensitivity * static_cast<float>(direction);
    if (direction == 1) {
        input = clamp(input, 0.0f, 1.0f);
    } else {
        input = clamp(input, -1.0f, 0.0f);
    }
}

void RCCUIController::update() { ramp(engine().time().deltaTime()); }

} // namespace skid

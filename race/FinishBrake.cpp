#include "race/FinishBrake.h"

#include "ai/AI_Movement.h"
#include "platform/core/GameObject.h"
#include "vehicle/BikeControl.h"

namespace skid {

void FinishBrake::onStart() {
    if (!driver) driver = gameObject().getComponent<AI_Movement>();
    if (!bike) bike = gameObject().getComponent<BikeControl>();
}

void FinishBrake::update() {
    // A lapping driver starts its next lap at once: its bike brakes only while it is home.
    const bool home = driver && driver->completedRace();
    if (!(engaged || home) || !bike) return;
    const bool rolling = bike->speed > holdBelow;
    bike->accel = rolling ? -1.0f : 0.0f;
    bike->steer = 0.0f;
    bike->shift = false;
    bike->brake = !rolling;
}

} // namespace skid

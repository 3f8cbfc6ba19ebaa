/*
 * Drains or refills a bike's boost reserve for one step and picks the motor torque to match,
 * keeping all state in the bike itself.
 */
#include "vehicle/BikeBoost.h"

#include "vehicle/BikeControl.h"

namespace skid {

void BikeBoost::step(BikeControl& bike, float dt) {
    const BikeSetting& s = bike.bikeSetting;
    if (bike.shift && bike.currentGear >= 2 && bike.speed > 50.0f && bike.shifmotor) {
        bike.shifting = true;
        // Tested before the drain, so the lockout begins one call after the reserve reaches 0.
        if (bike.powerShift == 0.0f) bike.shifmotor = false;
        bike.powerShift = approach(bike.powerShift, 0.0f, 10.0f * dt);
        bike.curTorque = bike.powerShift > 0.0f ? s.shiftPower : s.bikePower;
        bike.effects.boostOn(bike);
    } else {
        bike.shifting = false;
        if (bike.powerShift > 20.0f) bike.shifmotor = true;
        bike.powerShift = approach(bike.powerShift, 100.0f, 5.0f * dt);
        bike.curTorque = s.bikePower;
        bike.effects.boostOff(bike);
    }
}

} // namespace skid

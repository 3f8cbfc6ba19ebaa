/*
 * Moves one bike between gears, by request or by the automatic rules, which go through the same
 * two shift functions. Both make their refusals before the click, then leave shiftTime for the
 * engine sound and shiftDelay as the level time before which no change is accepted.
 */
#include "vehicle/BikeGearbox.h"

#include "vehicle/BikeControl.h"

namespace skid {

void BikeGearbox::shiftUp(BikeControl& bike, double levelTime) {
    if (levelTime < bike.shiftDelay) return;
    // With six ratios the top gear is 5.
    if (bike.currentGear >= static_cast<int32_t>(bike.bikeSetting.gears.size()) - 1) return;
    bike.effects.gearClick(bike);
    if (!bike.bikeSetting.automaticGear && bike.currentGear == 0) {
        // Reverse goes to neutral; neutral goes to first.
        if (!bike.NeutralGear) {
            bike.NeutralGear = true;
        } else {
            bike.NeutralGear = false;
            bike.currentGear = 1;
        }
    } else {
        bike.currentGear += 1;
    }
    bike.shiftTime = 1.0f;
    bike.shiftDelay = static_cast<float>(levelTime + 1.0);
}

void BikeGearbox::shiftDown(BikeControl& bike, double levelTime) {
    if (levelTime < bike.shiftDelay) return;
    // Gear 0 without NeutralGear is reverse, so nothing lies below it; from neutral one more step
    // is allowed.
    if (bike.currentGear <= 0 && !bike.NeutralGear) return;
    bike.effects.gearClick(bike);
    if (bike.bikeSetting.automaticGear) {
        bike.currentGear -= 1;
    } else if (bike.currentGear == 0) {
        bike.NeutralGear = false;  // neutral to reverse
    } else if (bike.currentGear == 1) {
        if (!bike.NeutralGear) {
            bike.NeutralGear = true;
            bike.currentGear = 0;
        }
    } else {
        bike.currentGear -= 1;
    }
    bike.shiftTime = 2.0f;
    bike.shiftDelay = static_cast<float>(levelTime + 0.1);
}

void BikeGearbox::automatic(BikeControl& bike, double levelTime) {
    const BikeControl::BikeSetting& s = bike.bikeSetting;
    if (bike.currentGear == 1 && bike.accel < 0.0f) {
        if (bike.speed < 1.0f) shiftDown(bike, levelTime);  // into reverse from standstill
    } else if (bike.currentGear == 0 && bike.accel > 0.0f) {
        // At 5 or faster nothing happens, and the rpm rule below is not reached: reversing at 20
        // with the throttle on stays in gear 0.
        if (bike.speed < 5.0f) shiftUp(bike, levelTime);  // out of reverse
    } else if (bike.motorRPM > s.shiftUpRPM && bike.accel > 0.0f && bike.speed > 10.0f && !bike.brake) {
        shiftUp(bike, levelTime);
    } else if (bike.motorRPM < s.shiftDownRPM && bike.currentGear >= 2) {
        shiftDown(bike, levelTime);
    }
}

} // namespace skid

/*
 * Groups a bike's visible wheel transforms with its wheel settings.
 */
#pragma once
#include "vehicle/ConnectWheel.h"
#include "vehicle/WheelSetting.h"

namespace skid {

struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

} // namespace skid

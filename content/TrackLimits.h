#pragma once
// What a track file may hold: every number TrackLoader reads has its range here, and every
// list its largest count. The ranges are generous for a real road (the shipped tracks are
// 1-4 km long, 12 m wide, within 20 m of sea level) and keep loading and building cheap and
// the ride stable whatever a file says.
#include <cstddef>

#include "platform/core/ValueRange.h"

namespace skid {

struct TrackLimits {
    // The road
    static constexpr ValueRange position{-20000.0, 20000.0, "m"};  // x and z of a control point
    static constexpr ValueRange height{-500.0, 2000.0, "m"};
    static constexpr ValueRange width{2.0, 40.0, "m"};
    static constexpr ValueRange banking{-45.0, 45.0, "degrees"};
    static constexpr ValueRange nodeSpacing{8.0, 15.0, "m"};
    static constexpr ValueRange sampleSpacing{0.5, 5.0, "m"};
    static constexpr size_t maxPoints = 2000;
    // Measured along the control points, before the curve is sampled: what stops a point
    // moved a thousand kilometres from costing minutes and gigabytes to build.
    static constexpr double maxRoadLength = 25000.0;  // m
    // Ramps
    static constexpr ValueRange rampLength{1.0, 100.0, "m"};
    static constexpr ValueRange rampHeight{0.05, 20.0, "m"};
    static constexpr ValueRange rampWidth{1.0, 40.0, "m"};
    static constexpr ValueRange lateralOffset{-500.0, 500.0, "m"};  // ramps and props, right of the centre
    static constexpr size_t maxRamps = 200;
    // Walls and verge
    static constexpr ValueRange wallHeight{0.1, 20.0, "m"};
    static constexpr size_t maxWalls = 200;
    static constexpr ValueRange vergeWidth{0.0, 100.0, "m"};
    static constexpr ValueRange vergeDrop{0.0, 20.0, "m"};
    // Scenery and obstacles
    static constexpr ValueRange propSize{0.05, 200.0, "m"};
    static constexpr ValueRange propYaw{-360.0, 360.0, "degrees"};
    static constexpr double minPropRepeat = 1.0;  // m; `every` is 0 (once) or at least this
    static constexpr size_t maxPropEntries = 500;
    static constexpr size_t maxPlacedProps = 5000;  // all repeats of all entries of one list
    // Race
    static constexpr ValueRange breakTime{0.0, 30.0, "s"};
};

} // namespace skid

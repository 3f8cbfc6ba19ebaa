/*
 * Checks evaluate() in two ways: a table pairs single slips with exact results, and a fine sweep
 * asks only for bounds that must hold whatever the curve's shape. The table covers the segments,
 * their joins and degenerate curves; the sweep covers the slips in between. The tests share only
 * the constant kForward, so their order doesn't matter.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/WheelFrictionCurve.h"

namespace skid {
namespace {

// Extremum slip and value come first, then asymptote slip and value: the curve peaks at 1.0 at
// slip 0.4 and has eased to 0.5 by 0.8. Changing one shifts expected results in both tests.
const WheelFrictionCurve kForward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};

TEST(WheelFrictionCurve, ValuesOnEachSegment) {
    struct Case {
        WheelFrictionCurve curve;
        float slip;
        float expected;
    };
    // Squaring a slip this large overflows a float to infinity, so 0.5 comes out only if the rise
    // formula plays no part past the asymptote.
    const float huge = 1e30f;
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {kForward, 0.0f, 0.0f},
        {kForward, 0.2f, 0.75f},           // q = 0.5: 2q - q² = 0.75
        {kForward, -0.2f, 0.75f},          // the curve reads |slip|
        {kForward, 0.4f, 1.0f},            // extremum
        {kForward, 0.39999f, 1.0f},
        {kForward, 0.40001f, 1.0f},
        {kForward, 0.6f, 0.75f},           // halfway down the ease
        {kForward, 0.79999f, 0.5f},
        {kForward, 0.8f, 0.5f},            // asymptote
        {kForward, 1.6f, 0.5f},
        {kForward, huge, 0.5f},
        {kForward, inf, 0.5f},
        {WheelFrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f}, 0.35f, 0.875f},
        {WheelFrictionCurve{0.0f, 1.0f, 0.8f, 0.5f, 1.0f}, 0.0f, 1.0f},   // xe = 0: at the extremum at once
        {WheelFrictionCurve{0.0f, 1.0f, 0.8f, 0.5f, 1.0f}, 0.4f, 0.75f},
        {WheelFrictionCurve{0.4f, 1.0f, 0.4f, 0.5f, 1.0f}, 0.41f, 0.5f},  // xa = xe: straight to the asymptote
        {WheelFrictionCurve{0.4f, 1.0f, 0.2f, 0.5f, 1.0f}, 0.3f, 0.9375f}, // xa < xe: the rise still holds
        {WheelFrictionCurve{0.4f, 1.0f, 0.2f, 0.5f, 1.0f}, 0.5f, 0.5f},
        {WheelFrictionCurve{0.4f, -1.0f, 0.8f, -2.0f, 1.0f}, 0.6f, 0.0f},  // negative values clamp at 0
    };
    for (const Case& c : cases) {
        const float v = c.curve.evaluate(c.slip);
        EXPECT_TRUE(std::isfinite(v)) << "slip " << c.slip;
        EXPECT_GE(v, 0.0f) << "slip " << c.slip;
        EXPECT_NEAR(v, c.expected, 1e-3f) << "slip " << c.slip << " xe " << c.curve.extremumSlip << " xa "
                                          << c.curve.asymptoteSlip;
    }
}

TEST(WheelFrictionCurve, NeverNegativeOrNaNAcrossTheRange) {
    // The last curve has equal slips and an asymptote value above its extremum, 3.0 against 2.0,
    // so peak() can't simply return the extremum value.
    const std::vector<WheelFrictionCurve> curves = {kForward, {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}, {0, 0, 0, 0, 0},
                                                    {0.5f, 2.0f, 0.5f, 3.0f, 1.0f}};
    for (const auto& c : curves)
        for (float s = -5.0f; s <= 5.0f; s += 0.01f) {
            const float v = c.evaluate(s);
            ASSERT_TRUE(std::isfinite(v) && v >= 0.0f) << s;
            ASSERT_LE(v, c.peak() + 1e-6f) << s;
        }
    // The sweep never produces NaN, which fails every ordered comparison; such a slip must give
    // the asymptote value, 0.5.
    EXPECT_EQ(kForward.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.5f);
}

} // namespace
} // namespace skid

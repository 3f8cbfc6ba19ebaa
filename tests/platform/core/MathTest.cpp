/*
 * Checks the interpolation, clamping and angle helpers, with angles in degrees, through a table of
 * single calls and a simulated run of the smoothing function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"

using namespace skid;

TEST(MathHelpers, Table) {
    struct Case {
        const char* what;
        float got;
        float expected;
    };
    // lerpAngle does not wrap its result: halfway from 350 to 10 is 350 + 10 = 360, not 0. The
    // tiny negative case is turned into 1 or 0 because the table's tolerance could not tell 360
    // from a value just below it.
    const std::vector<Case> cases{
        {"lerp limits t above 1", lerp(0, 10, 2), 10},
        {"lerp limits t below 0", lerp(0, 10, -1), 0},
        {"lerp middle", lerp(2, 4, 0.5f), 3},
        {"lerpAngle across 0", lerpAngle(350, 10, 0.5f), 360},
        {"lerpAngle shortest way back", lerpAngle(10, 350, 0.5f), 0},
        {"approach reaches within d", approach(1, 1.05f, 0.1f), 1.05f},
        {"approach steps up", approach(0, 1, 0.25f), 0.25f},
        {"approach steps down", approach(0, -1, 0.25f), -0.25f},
        {"wrap360 negative", wrap360(-90), 270},
        {"wrap360 over", wrap360(725), 5},
        {"wrap360 of 360", wrap360(360), 0},
        {"wrap360 tiny negative stays below 360", wrap360(-1e-6f) < 360.0f ? 1.0f : 0.0f, 1},
        {"clamp01", clamp01(1.5f), 1},
        {"clamp", clamp(-3, -2, 2), -2},
        {"deltaAngle", deltaAngle(170, -170), 20},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-4f) << c.what;
}

TEST(MathHelpers, SmoothDampAngleSettlesWithoutOvershootAlongTheShortWay) {
    float angle = 350.0f;
    // Carried from call to call by reference, so it must live outside the loop.
    float velocity = 0.0f;
    float maxSeen = angle;
    for (int i = 0; i < 300; ++i) {
        angle = smoothDampAngle(angle, 20.0f, velocity, 0.3f, 1.0f / 60.0f);
        // Tracks the highest angle of all 300 frames, since the final value alone would hide an
        // overshoot that had settled back.
        maxSeen = std::max(maxSeen, angle);
    }
    // From 350 to 20 is +30 degrees through 360, so the angle ends near 380.
    EXPECT_NEAR(angle, 380.0f, 0.01f);
    EXPECT_LE(maxSeen, 380.0f + 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));
}

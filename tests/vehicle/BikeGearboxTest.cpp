// Gear changes, the automatic rules, the engine rpm model and the boost reservoir: pure
// rules on a BikeControl that is not attached to any world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vehicle/BikeBoost.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeEngine.h"
#include "vehicle/BikeGearbox.h"

namespace skid {
namespace {

struct GearOp {
    char op;       // 'U' up, 'D' down
    double time;   // level time of the call
    int gear;      // expected afterwards
    bool neutral;
    bool accepted;  // a refused change leaves no click timer behind
};

struct GearCase {
    std::string name;
    bool automatic;
    int startGear;
    bool startNeutral;
    std::vector<GearOp> ops;
};

TEST(BikeGearbox, ShiftSequencesAndDelays) {
    const std::vector<GearCase> cases = {
        {"manual 1 to N to R and back, with delays", false, 1, false,
         {{'D', 10.0, 0, true, true},
          {'D', 10.05, 0, true, false},   // within 0.1 s of a down-shift
          {'D', 10.2, 0, false, true},    // N -> R
          {'D', 10.4, 0, false, false},   // nothing below reverse
          {'U', 10.5, 0, true, true},     // R -> N
          {'U', 11.0, 0, true, false},    // within 1 s of an up-shift
          {'U', 11.6, 1, false, true},    // N -> 1
          {'U', 12.7, 2, false, true}}},
        {"manual from 3 down", false, 3, false,
         {{'D', 1.0, 2, false, true}, {'D', 1.2, 1, false, true}, {'D', 1.4, 0, true, true}}},
        {"manual top gear", false, 5, false, {{'U', 5.0, 5, false, false}}},
        {"automatic 0 up to 5 and refused above", true, 0, false,
         {{'U', 0.0, 1, false, true},
          {'U', 0.5, 1, false, false},
          {'U', 1.0, 2, false, true},
          {'U', 2.0, 3, false, true},
          {'U', 3.0, 4, false, true},
          {'U', 4.0, 5, false, true},
          {'U', 5.0, 5, false, false}}},
        {"automatic down to reverse and refused below", true, 2, false,
         {{'D', 1.0, 1, false, true},
          {'D', 1.05, 1, false, false},
          {'D', 1.15, 0, false, true},
          {'D', 2.0, 0, false, false}}},
    };
    for (const GearCase& c : cases) {
        BikeControl bike;
        bike.bikeSetting.automaticGear = c.automatic;
        bike.currentGear = c.startGear;
        bike.NeutralGear = c.startNeutral;
        for (size_t i = 0; i < c.ops.size(); ++i) {
            const GearOp& op = c.ops[i];
            SCOPED_TRACE(c.name + ", call " + std::to_string(i));
            bike.shiftTime = 0.0f;
            const float delayBefore = bike.shiftDelay;
            if (op.op == 'U') BikeGearbox::shiftUp(bike, op.time);
            else BikeGearbox::shiftDown(bike, op.time);
            EXPECT_EQ(bike.currentGear, op.gear);
            EXPECT_EQ(bike.NeutralGear, op.neutral);
            EXPECT_EQ(bike.shiftTime != 0.0f, op.accepted);
            if (op.accepted) {
                EXPECT_FLOAT_EQ(bike.shiftTime, op.op == 'U' ? 1.0f : 2.0f);
                EXPECT_NEAR(bike.shiftDelay, op.time + (op.op == 'U' ? 1.0 : 0.1), 1e-4);
            } else {
                EXPECT_EQ(bike.shiftDelay, delayBefore);
            }
        }
    }
}

TEST(BikeGearbox, AutomaticRulesFirstMatchDecides) {
    struct Case {
        std::string name;
        int gear;
        float accel, speed, rpm;
        bool brake;
        int expected;
    };
    const std::vector<Case> cases = {
        {"brake at standstill in 1: reverse", 1, -1.0f, 0.5f, 0.0f, false, 0},
        {"brake while rolling in 1: stays", 1, -1.0f, 2.0f, 0.0f, false, 1},
        {"throttle in reverse slowly: first", 0, 1.0f, 3.0f, 0.0f, false, 1},
        {"throttle in reverse fast: rule 2 holds, rule 3 not tried", 0, 1.0f, 20.0f, 5000.0f, false, 0},
        {"high rpm with throttle: up", 2, 1.0f, 30.0f, 4500.0f, false, 3},
        {"high rpm with handbrake: stays", 2, 1.0f, 30.0f, 4500.0f, true, 2},
        {"high rpm below speed 10: stays", 2, 1.0f, 8.0f, 4500.0f, false, 2},
        {"low rpm in 3: down", 3, 0.0f, 30.0f, 1000.0f, false, 2},
        {"low rpm in 1: stays", 1, 0.0f, 30.0f, 1000.0f, false, 1},
        {"rpm inside the band: stays", 2, 1.0f, 30.0f, 3000.0f, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikeControl bike;
        bike.NeutralGear = false;
        bike.currentGear = c.gear;
        bike.accel = c.accel;
        bike.speed = c.speed;
        bike.motorRPM = c.rpm;
        bike.brake = c.brake;
        BikeGearbox::automatic(bike, 100.0);
        EXPECT_EQ(bike.currentGear, c.expected);
    }
}

TEST(BikeEngine, RpmCeilingBandsAndTorqueSign) {
    struct Case {
        std::string name;
        float startRPM, sum;
        int count, gear;
        float bandStep;
        float expectedRPM, expectedTorque;  // curTorque 100
    };
    const std::vector<Case> cases = {
        // 0.95*5500 + 0.05*1000*9 = 5675 > 5500 -> 5200, band 20 (0.1)
        {"over 5500 drops to 5200", 5500.0f, 1000.0f, 1, 1, 250.0f, 5200.0f, 100.0f * 9.0f * 0.1f},
        // the driven-wheel mean: 2000/2 * 9 * 0.05 + 0 = 450, band 1 (0.65)
        {"feedback averaged over two", 0.0f, 2000.0f, 2, 1, 250.0f, 450.0f, 100.0f * 9.0f * 0.65f},
        {"one feedback is not divided", 0.0f, 1000.0f, 1, 1, 250.0f, 450.0f, 100.0f * 9.0f * 0.65f},
        // band 5000/200 = 25 is past the table: its last entry
        {"band past the end uses the last entry", 5000.0f / 0.95f, 0.0f, 1, 2, 200.0f, 5000.0f,
         100.0f * 6.0f * 0.05f},
        // reverse: rpm from |s*r|, torque negative; 0.05*|100*-10| = 50, band 0 (0.6)
        {"reverse torque is negative", 0.0f, 100.0f, 1, 0, 250.0f, 50.0f, 100.0f * -10.0f * 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikeControl bike;
        bike.motorRPM = c.startRPM;
        bike.currentGear = c.gear;
        bike.efficiencyTableStep = c.bandStep;
        const float t = BikeEngine::step(bike, c.sum, c.count);
        EXPECT_NEAR(bike.motorRPM, c.expectedRPM, 0.05f);
        EXPECT_NEAR(t, c.expectedTorque, 1e-3f);
    }
}

// Runs the boost rule as the fixed step does (once per wheel) for `seconds`; returns the
// seconds during which curTorque was the boost torque.
float runBoost(BikeControl& bike, float seconds) {
    constexpr float dt = 0.02f;
    float boosted = 0.0f;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) {
        BikeBoost::step(bike, dt);
        BikeBoost::step(bike, dt);
        if (bike.curTorque == bike.bikeSetting.shiftPower) boosted += dt;
    }
    return boosted;
}

TEST(BikeBoost, ReservoirLastsFiveSecondsAndRefillsPastTwenty) {
    BikeControl bike;
    bike.currentGear = 2;
    bike.speed = 51.0f;
    runBoost(bike, 0.02f);  // the first step without boost makes it available
    ASSERT_TRUE(bike.shifmotor);

    // Held for 6 s: 5 s of boost, then the empty reservoir refills for about 1 s.
    bike.shift = true;
    EXPECT_NEAR(runBoost(bike, 6.0f), 5.0f, 0.03f);
    EXPECT_FALSE(bike.shifmotor);
    EXPECT_NEAR(bike.powerShift, 10.0f, 0.3f);

    struct Phase {
        std::string name;
        bool shift;
        int gear;
        float speed, seconds;
        bool shifting;
        float powerShift, tolerance;
    };
    const std::vector<Phase> phases = {
        {"held at 10: still exhausted, refilling", true, 2, 51.0f, 0.5f, false, 15.0f, 0.3f},
        // passes 20 after about 0.5 s, then drains at 20/s for the rest
        {"held past 20: boosts again", true, 2, 51.0f, 1.0f, true, 10.3f, 0.6f},
        {"gear 1 ends it at once", true, 1, 51.0f, 0.02f, false, 10.5f, 0.6f},
        {"speed 50 ends it at once", true, 2, 50.0f, 0.02f, false, 10.7f, 0.6f},
        {"released refills to the brim", false, 2, 51.0f, 20.0f, false, 100.0f, 0.01f},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        bike.shift = p.shift;
        bike.currentGear = p.gear;
        bike.speed = p.speed;
        runBoost(bike, p.seconds);
        EXPECT_EQ(bike.shifting, p.shifting);
        EXPECT_NEAR(bike.powerShift, p.powerShift, p.tolerance);
    }
}

TEST(BikeControl, FloatToBoolOnlyAtOne) {
    EXPECT_TRUE(BikeControl::FloatToBool(1.0f));
    for (float f : {0.0f, 0.999f, -1.0f, 1.001f}) EXPECT_FALSE(BikeControl::FloatToBool(f)) << f;
}

} // namespace
} // namespace skid

// Whole rides on the fixture: the figures that make the bike feel like a sports bike (printed
// as "ride:" lines and recorded as test properties), and a long run of random input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/BikeFixture.h"
#include "tests/support/RandomRider.h"
#include "vehicle/BikeEngine.h"

namespace skid {
namespace {

using test::BikeFixture;
using test::RandomRider;

// Prints the figure and also records it as a property of the running test. GoogleTest keeps the
// last value when one test records the same key twice, so tests that loop over cases put the gear,
// limit, speed, ramp case or seed into the name.
void report(const std::string& name, float value, const char* unit) {
    std::printf("ride: %-34s %8.2f %s\n", name.c_str(), value, unit);
    ::testing::Test::RecordProperty(name, std::to_string(value));
}

// Distance in the ground plane: y is left out, so suspension travel and hops do not count towards
// braking distance or circle radius.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(BikeRide, AccelerationAndTopSpeed) {
    BikeFixture f;
    const float limit = f.bike().bikeSetting.LimitForwardSpeed;
    f.throttle(1.0f);
    // -1 marks a speed not yet reached. Times start at 0, so a recorded time can't be mistaken for
    // the mark, and the "< 0" tests below keep the first crossing when the speed later dips and
    // rises again.
    float t100 = -1.0f, t150 = -1.0f, t200 = -1.0f, top = 0.0f;
    std::vector<float> speeds;
    for (float t = 0.0f; t < 60.0f; t += test::kStep) {
        f.step();
        const float s = f.speed();
        // t is the time at the start of the step just taken, so a crossing in the very first step
        // is recorded as 0.
        if (t100 < 0.0f && s >= 100.0f) t100 = t;
        if (t150 < 0.0f && s >= 150.0f) t150 = t;
        if (t200 < 0.0f && s >= 200.0f) t200 = t;
        top = std::max(top, s);
        speeds.push_back(s);
    }
    // "Top speed reached": the first moment within 2 % of the best of the minute.
    float topAt = 0.0f;
    // The best speed is known only after the full minute, so the speeds are stored and searched
    // afterwards. With a top of 220 the threshold is 215.6, and index i stands for the time i ×
    // kStep, the same clock as t above.
    for (size_t i = 0; i < speeds.size(); ++i) {
        if (speeds[i] >= 0.98f * top) {
            topAt = static_cast<float>(i) * test::kStep;
            break;
        }
    }
    report("0 to speed 100", t100, "s");
    report("0 to speed 150", t150, "s");
    report("0 to speed 200 (-1: never)", t200, "s");
    report("top speed in 60 s", top, "speed");
    report("98% of that top reached after", topAt, "s");
    // A sports bike: 0-100 in a few seconds, the top speed reached and held at the limit.
    EXPECT_GT(t100, 2.0f);
    // A t100 still at -1 would pass this upper bound; the lower bound before it is what fails when
    // speed 100 is not reached.
    EXPECT_LT(t100, 6.0f);
    EXPECT_GT(t200, 0.0f);
    EXPECT_GE(top, limit * 0.98f);
    // For a limit of 220 the two bounds allow a top speed between 215.6 and 224.4.
    EXPECT_LE(top, limit * 1.02f);
}

// What the engine note follows: at full throttle from rest the rpm climbs through every gear
// and falls back at every up-shift, and the rev limiter never holds it.
TEST(BikeRide, RevsRiseThroughEveryGearAndDropAtEachUpShift) {
    BikeFixture f;
    f.throttle(1.0f);
    // One stay in one gear. Entries are made in the order the gears are used, so a gear that is
    // left and entered again would get a second entry.
    struct Gear {
        int gear;
        float lowest = 1e9f;  // after the change, once the rpm has come down to the new ratio
        float last = 0.0f;    // just before the next change
        float seconds = 0.0f;
    };
    std::vector<Gear> gears;
    bool limited = false;
    for (float t = 0.0f; t < 14.0f; t += test::kStep) {
        f.step();
        const BikeControl& b = f.bike();
        // A change of currentGear opens a new entry, and the rest of the loop body fills the
        // newest one. The reference g must be taken after the push_back, which may move the
        // elements.
        if (gears.empty() || gears.back().gear != b.currentGear) gears.push_back({b.currentGear});
        Gear& g = gears.back();
        // The minimum is taken over the first 0.8 s in the gear, because the rpm needs a moment to
        // come down after the change. Readings from before the drop are higher and do not affect a
        // minimum.
        if (g.seconds < 0.8f) g.lowest = std::min(g.lowest, b.motorRPM);
        g.last = b.motorRPM;
        g.seconds += test::kStep;
        // Latches once the rpm equals the constant exactly, so a single step at that value in any
        // gear is enough to fail the check below.
        limited = limited || b.motorRPM == BikeEngine::kRPMAfterCeiling;
    }
    // Five entries alone could include a repeated gear. Together with the check in the loop that
    // each gear is one above the last, they make five different gears in rising order.
    ASSERT_EQ(gears.size(), 5u) << "gears 1 to 5, each once";
    EXPECT_FALSE(limited);
    for (size_t k = 1; k < gears.size(); ++k) {
        const Gear& before = gears[k - 1];
        const Gear& g = gears[k];
        const std::string tag = "gear " + std::to_string(g.gear) + ": ";
        report(tag + "rpm after the up-shift", g.lowest, "rpm");
        report(tag + "rpm at its end", g.last, "rpm");
        EXPECT_EQ(g.gear, before.gear + 1);
        // If the gear before ended at 5000 rpm, the dip must go below 4600.
        EXPECT_LT(g.lowest, 0.92f * before.last) << tag << "no drop at the up-shift";
        // If the dip was 4000 rpm, the gear must end above 4320. Both margins keep small ripples
        // in the rpm from passing as a shift or a climb.
        EXPECT_GT(g.last, 1.08f * g.lowest) << tag << "no rise within the gear";
    }
}

TEST(BikeRide, BrakingFrom150ToRest) {
    BikeFixture f;
    f.throttle(1.0f);
    // Anything but a positive time from runUntil stops the test here, since without speed 150
    // there is no ride to brake from.
    ASSERT_GT(f.runUntil([&] { return f.speed() >= 150.0f; }, 30.0f), 0.0f);
    f.throttle(-1.0f);
    // Position and speed are taken before the next step, so the distance covers the whole stop
    // from the moment the input changes.
    const Vec3 from = f.position();
    const float fromSpeed = f.speed();
    const float seconds = f.runUntil([&] { return f.speed() < 1.0f; }, 60.0f);
    report("braking from speed", fromSpeed, "speed");
    report("braking distance to rest", horizontalDistance(from, f.position()), "m");
    report("braking time to rest", seconds, "s");
    EXPECT_GT(seconds, 0.0f);
    EXPECT_LT(horizontalDistance(from, f.position()), 100.0f);
    EXPECT_LT(std::fabs(f.position().x - from.x), 1.0f);  // straight, no swerve
}

// Lowered limits, where the bike still has plenty of push and stored wheel spin would show
// as an overshoot.
TEST(BikeRide, TopSpeedIsHeldAtTheLimit) {
    for (const float limit : {60.0f, 140.0f}) {
        // A fresh description for each limit, changed before the fixture is built, so the bike
        // starts its life with the lowered limit.
        BikeDescription d = test::sportBike();
        d.setting.LimitForwardSpeed = limit;
        BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d);
        f.throttle(1.0f);
        float top = 0.0f, settled = 0.0f;
        int settledSteps = 0;
        for (float t = 0.0f; t < 40.0f; t += test::kStep) {
            f.step();
            top = std::max(top, f.speed());
            // The highest speed is taken over the whole run to catch an overshoot on the way up,
            // while the mean uses just the last ten seconds, well after the climb. For limit 60
            // the mean must lie within 57 to 63 and the peak below 65.
            if (t > 30.0f) {
                settled += f.speed();
                ++settledSteps;
            }
        }
        settled /= static_cast<float>(settledSteps);
        const std::string tag = "limit " + std::to_string(static_cast<int>(limit));
        report(tag + ": highest speed", top, "speed");
        report(tag + ": mean speed 30-40 s", settled, "speed");
        EXPECT_NEAR(settled, limit, 3.0f);
        EXPECT_LT(top, limit + 5.0f);
    }
}

TEST(BikeRide, NoCreepAtRest) {
    BikeFixture f;
    const Vec3 start = f.position();
    f.run(60.0f);
    // The full 3D distance, so sinking on the suspension counts as well as rolling. The bound of
    // 0.01 m is one centimetre.
    const float drift = glm::length(f.position() - start);
    report("drift at rest over 60 s", drift * 100.0f, "cm");
    EXPECT_LT(drift, 0.01f);
    EXPECT_LT(f.speed(), 0.05f);
}

TEST(BikeRide, RampIsClearedWithAnUprightLanding) {
    struct Case {
        const char* name;
        float jumpThrottle;  // from speed 70 on; 0.01 is a barely open throttle (no coasting brake)
    };
    for (const Case c : std::vector<Case>{{"rolled off", 0.01f}, {"full throttle", 1.0f}}) {
        SCOPED_TRACE(c.name);
        BikeFixture f(Vec3(test::kRampLaneX, 0.0f, -90.0f));
        BikeControl& bike = f.bike();
        f.throttle(1.0f);
        float launchSpeed = 0.0f, airborne = 0.0f, peak = 0.0f, landedAt = 0.0f, landedZ = 0.0f;
        bool launched = false;
        for (float t = 0.0f; t < 25.0f; t += test::kStep) {
            // The run-up is at full throttle; from speed 70 until take-off the case's own throttle
            // replaces it, and that setting then stays for the flight and the landing.
            if (bike.speed > 70.0f && !launched) f.throttle(c.jumpThrottle);
            f.step();
            // One wheel on the ground is enough to count as down, so flight begins when both have
            // left it and ends at the first touch.
            const bool down = bike.wheels[0].collider->isGrounded() || bike.wheels[1].collider->isGrounded();
            // The z condition keeps a hop during the run-up from being taken for the jump.
            if (!launched && !down && f.position().z > 0.0f) {
                launched = true;
                launchSpeed = bike.speed;
            }
            // landedAt doubles as the state: 0 means still in flight. Once it is set, this block
            // is skipped, so later bounces change neither the air time nor the peak.
            if (launched && landedAt == 0.0f) {
                if (!down) airborne += test::kStep;
                peak = std::max(peak, f.position().y - test::kBikeRestHeight);
                // A touch within the first 0.1 s of flight is not taken as the landing, for
                // instance when a wheel brushes the ramp again just after take-off.
                if (down && airborne > 0.1f) {
                    landedAt = t;
                    landedZ = f.position().z;
                }
            }
            // The ride goes on for three seconds after the touch, so the upright, grounded and
            // lane checks below judge the bike once it has ridden on, not at the instant of
            // contact.
            if (landedAt > 0.0f && t > landedAt + 3.0f) break;
        }
        const std::string tag = std::string("ramp, ") + c.name + ": ";
        report(tag + "launch speed", launchSpeed, "speed");
        report(tag + "time in the air", airborne, "s");
        report(tag + "peak height", peak, "m");
        // The lip is taken to be at z = 4, so a landing at z = 20 is reported as 16 m.
        report(tag + "landing past the lip", landedZ - 4.0f, "m");
        ASSERT_TRUE(launched);
        ASSERT_GT(landedAt, 0.0f);
        const Vec3 up = f.parts.root->transform().up();
        // up.y is the cosine of the tilt from vertical, so 0.97 allows about 14 degrees of lean
        // and pitch together.
        EXPECT_GT(up.y, 0.97f);
        EXPECT_EQ(bike.flipRotate, 0.0f);
        EXPECT_TRUE(bike.grounded);
        EXPECT_NEAR(f.position().x, test::kRampLaneX, 3.0f);
    }
}

TEST(BikeRide, FullCircleAtFullSteering) {
    struct Case {
        float speed;  // held by throttle on/off
    };
    for (const Case c : std::vector<Case>{{20.0f}, {40.0f}}) {
        BikeFixture f(Vec3(-2000.0f, 0.0f, 0.0f));
        BikeControl& bike = f.bike();
        f.throttle(1.0f);
        ASSERT_GT(f.runUntil([&] { return bike.speed >= c.speed; }, 30.0f), 0.0f);
        f.steer(1.0f);
        f.run(2.0f);  // into the turn
        float lastYaw = eulerAngles(f.body().rotation()).y;
        float turned = 0.0f, seconds = 0.0f, speedSum = 0.0f;
        std::vector<Vec3> lap;
        // Ends on a full turn either way or after 60 s; the assertion after the loop tells the two
        // apart.
        while (std::fabs(turned) < 360.0f && seconds < 60.0f) {
            f.throttle(bike.speed < c.speed ? 1.0f : 0.01f);
            f.step();
            seconds += test::kStep;
            speedSum += bike.speed;
            const float yaw = eulerAngles(f.body().rotation()).y;
            // Adding up the signed change of each step carries the angle over the wrap: from 350
            // to 10 degrees adds 20, not -340. The sum can therefore reach 360, which a single yaw
            // reading could not show.
            turned += deltaAngle(lastYaw, yaw);
            lastYaw = yaw;
            lap.push_back(f.position());
        }
        ASSERT_GE(std::fabs(turned), 360.0f) << "no full circle at speed " << c.speed;
        // The centre is the mean of the lap's positions and the radius their mean distance from
        // it. This holds only for a complete lap, since a partial arc would pull the mean towards
        // itself; hence the assertion comes first.
        Vec3 centre(0.0f);
        for (const Vec3& p : lap) centre += p / static_cast<float>(lap.size());
        float radius = 0.0f;
        for (const Vec3& p : lap) radius += horizontalDistance(p, centre) / static_cast<float>(lap.size());
        report("circle radius at speed " + std::to_string(static_cast<int>(c.speed)), radius, "m");
        report("circle lap time at speed " + std::to_string(static_cast<int>(c.speed)), seconds, "s");
        // The run into the turn is at full throttle, so the lap starts well above the speed asked.
        report("circle mean speed at speed " + std::to_string(static_cast<int>(c.speed)),
               speedSum / static_cast<float>(lap.size()), "speed");
        EXPECT_GT(turned, 0.0f);  // steering right turns right (clockwise seen from above)
        EXPECT_GT(radius, 2.0f);
        EXPECT_LT(radius, 60.0f);
    }
}

// Bits of the state that the ride leaves behind, folded into one number.
std::uint64_t rideHash(const BikeFixture& f) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](float v) {
        std::uint32_t bits = 0;
        // Copies the raw bit pattern, so the smallest difference in a float changes what is mixed
        // in; there is no tolerance. Even 0 and -0 count as different.
        std::memcpy(&bits, &v, sizeof bits);
        // The multiplication after each XOR makes the result depend on the order of the values, so
        // two values that swap places give another hash.
        h = (h ^ bits) * 1099511628211ull;
    };
    const BikeControl& b = f.bike();
    for (const float v : {f.position().x, f.position().y, f.position().z, f.body().velocity().x,
                          f.body().velocity().z, f.body().rotation().w, f.body().rotation().y, b.motorRPM,
                          b.wantedRPM, b.slip, b.powerShift, b.MotorRotation, b.wheels[1].collider->rpm()})
        mix(v);
    mix(static_cast<float>(b.currentGear));
    return h;
}

TEST(BikeRide, SameInputsGiveTheSameRide) {
    std::vector<std::uint64_t> hashes;
    for (int run = 0; run < 2; ++run) {
        // Each run builds a new fixture, so nothing of the first ride can carry over into the
        // second.
        BikeFixture f(Vec3(0.0f, 0.0f, -60.0f));
        for (int step = 0; step < 1000; ++step) {
            f.throttle(step < 600 ? 1.0f : -1.0f);
            f.steer(std::sin(static_cast<float>(step) * 0.01f));
            // Boost is on for steps 301 to 399, inside the full-throttle part, and braking starts
            // at step 600, so the compared ride covers driving, boosting, steering both ways and
            // braking.
            f.boost(step > 300 && step < 400);
            f.step();
        }
        hashes.push_back(rideHash(f));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

// One NaN or infinity among the values read here makes the result false. The random ride calls
// this after each step, because its other figures would not show a NaN.
bool finiteBike(const BikeFixture& f) {
    const BikeControl& b = f.bike();
    return isFinite(f.position()) && isFinite(f.body().velocity()) && isFinite(f.body().rotation()) &&
           isFinite(b.speed) && isFinite(b.motorRPM) && isFinite(b.wantedRPM) && isFinite(b.slip) &&
           isFinite(b.steer2) && isFinite(b.MotorRotation) && isFinite(b.Wheelie) &&
           isFinite(b.wheels[0].collider->rpm()) && isFinite(b.wheels[1].collider->rpm());
}

TEST(BikeRide, TenMinutesOfRandomInputStayFiniteAndAboveGround) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Keep to the ground: past 3.5 km turn back towards the middle.
        const RandomRider player{{-1.0f, 0.0f, 0.3f, 1.0f, 1.0f}, 0.1f, 0.2f, Vec3(0.0f), 3500.0f};
        BikeFixture f(Vec3(0.0f, 0.0f, -60.0f));
        float lowest = 1e9f, fastest = 0.0f, travelled = 0.0f;
        Vec3 last = f.position();
        bool finite = true;
        int step = 0;
        // Stops at the first bad state. step is still incremented after that pass, so the message
        // gives the number of steps taken: a failure in the pass with step 99 prints 100.
        for (; step < 30000 && finite; ++step) {
            if (step % 25 == 0) player.drive(f, rng);
            f.step();
            finite = finiteBike(f);
            // std::min and std::max keep their first argument when the second is NaN, so these
            // records would hide a broken position or speed; finite is what reports it.
            lowest = std::min(lowest, f.position().y);
            fastest = std::max(fastest, f.speed());
            // Length of the path ridden, summed step by step, not the distance from the start,
            // which stays bounded because the rider turns back.
            travelled += glm::length(f.position() - last);
            last = f.position();
        }
        EXPECT_TRUE(finite) << "non-finite state at step " << step;
        EXPECT_GT(lowest, 0.0f) << "the bike went through the ground";
        const std::string tag = ", seed " + std::to_string(seed);
        report("random ride lowest origin height" + tag, lowest, "m");
        report("random ride top speed" + tag, fastest, "speed");
        report("random ride distance" + tag, travelled / 1000.0f, "km");
        EXPECT_GT(travelled, 1000.0f);  // the inputs really rode the bike around
    }
}

} // namespace
} // namespace skid

// The fixed step and the per-frame step on the headless fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/BikeFixture.h"

namespace skid {
namespace {

using test::BikeFixture;

WheelCollider& front(BikeFixture& f) { return *f.bike().wheels[0].collider; }
WheelCollider& rear(BikeFixture& f) { return *f.bike().wheels[1].collider; }

float forwardVelocity(BikeFixture& f) { return glm::dot(f.body().velocity(), f.parts.root->transform().forward()); }

TEST(BikeDrive, AtRestWithoutInputTheBikeCoastBrakes) {
    struct Case {
        int gear;
        bool automatic;  // an automatic box would shift down from 3 at idle rpm
        bool backward;
    };
    for (const Case c : std::vector<Case>{{0, true, true}, {1, true, false}, {3, false, false}}) {
        SCOPED_TRACE("gear " + std::to_string(c.gear));
        BikeDescription d = test::sportBike();
        d.setting.automaticGear = c.automatic;
        BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d);
        f.bike().currentGear = c.gear;
        f.bike().NeutralGear = false;
        f.bike().wantedRPM = 3000.0f;
        f.run(3.0f);
        BikeControl& bike = f.bike();
        EXPECT_EQ(bike.currentGear, c.gear);
        EXPECT_EQ(bike.Backward, c.backward);
        EXPECT_EQ(front(f).brakeTorque, 3000.0f);
        EXPECT_EQ(rear(f).brakeTorque, 3000.0f);
        EXPECT_EQ(rear(f).motorTorque, 0.0f);
        EXPECT_LT(std::fabs(bike.wantedRPM), 1.0f);
        EXPECT_LT(bike.speed, 0.1f);
        EXPECT_TRUE(bike.grounded);
    }
}

TEST(BikeDrive, ReversingInvertsTheInputAndStopsAtTheBackwardLimit) {
    BikeFixture f(Vec3(0.0f, 0.0f, -1000.0f));  // room behind
    BikeControl& bike = f.bike();
    f.throttle(1.0f);
    f.step();
    EXPECT_EQ(bike.currentGear, 1);  // out of reverse from standstill
    f.throttle(0.0f);
    f.run(2.0f);  // back to rest, past the up-shift's delay
    ASSERT_LT(bike.speed, 1.0f);

    f.throttle(-1.0f);
    f.step();
    EXPECT_EQ(bike.currentGear, 0);      // down into reverse in the same step
    EXPECT_FLOAT_EQ(bike.accel, 1.0f);   // and the brake input inverted
    float top = 0.0f;
    bool limitBraked = true;
    for (int i = 0; i < 1500; ++i) {
        f.step();
        top = std::max(top, bike.speed);
        if (bike.speed >= bike.bikeSetting.LimitBackwardSpeed)
            limitBraked = limitBraked && rear(f).brakeTorque == 2000.0f && rear(f).motorTorque == 0.0f;
    }
    EXPECT_LT(forwardVelocity(f), -5.0f);
    EXPECT_GT(top, 50.0f);
    EXPECT_LT(top, 100.0f);
    EXPECT_NEAR(bike.speed, bike.bikeSetting.LimitBackwardSpeed, 3.0f) << "top " << top;
    EXPECT_TRUE(limitBraked);

    // Throttle while reversing fast brakes; slowly enough, first gear drives forward.
    f.throttle(1.0f);
    f.step();
    EXPECT_EQ(bike.currentGear, 0);
    EXPECT_FLOAT_EQ(bike.accel, -1.0f);
    EXPECT_EQ(rear(f).brakeTorque, bike.bikeSetting.brakePower);
    ASSERT_GT(f.runUntil([&] { return bike.currentGear == 1; }, 20.0f), 0.0f);
    EXPECT_LT(bike.speed, 5.0f);
    f.run(2.0f);
    EXPECT_GT(forwardVelocity(f), 2.0f);
}

TEST(BikeDrive, SpeedLimitBrakesWith2000) {
    BikeDescription d = test::sportBike();
    d.setting.LimitForwardSpeed = 60.0f;
    BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d);
    f.throttle(1.0f);
    int limited = 0;
    float top = 0.0f;
    for (int i = 0; i < 1500; ++i) {
        f.step();
        top = std::max(top, f.speed());
        if (f.speed() >= 60.0f) {
            ++limited;
            EXPECT_EQ(rear(f).motorTorque, 0.0f);
            EXPECT_EQ(rear(f).brakeTorque, 2000.0f);
        }
    }
    EXPECT_GT(limited, 0);
    // The spinning rear wheel carries the bike past the limit for a while; then it is held.
    EXPECT_LT(top, 100.0f);
    EXPECT_NEAR(f.speed(), 60.0f, 3.0f) << "top " << top;
}

TEST(BikeDrive, HandbrakeWithThrottleSlipsTheRearTyre) {
    BikeFixture f;
    BikeControl& bike = f.bike();
    f.throttle(1.0f);
    f.handbrake(true);
    f.run(10.0f);
    EXPECT_TRUE(bike.brake);
    EXPECT_NEAR(bike.slip, bike.bikeSetting.slipBrake, 0.05f);
    const float stiffness = bike.bikeSetting.stiffness;
    EXPECT_NEAR(rear(f).forwardFriction().stiffness, stiffness / bike.slip, 1e-4f);
    EXPECT_NEAR(rear(f).sidewaysFriction().stiffness, stiffness / bike.slip, 1e-4f);
    EXPECT_EQ(rear(f).brakeTorque, bike.bikeSetting.brakePower);
    EXPECT_EQ(rear(f).motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(front(f).forwardFriction().stiffness, stiffness);
}

TEST(BikeDrive, FrontWheelShownLiftedDuringAWheelie) {
    struct Case {
        float wheelie;
        bool frontDropped;
    };
    for (const Case c : std::vector<Case>{{0.0f, false}, {10.0f, true}}) {
        SCOPED_TRACE(c.wheelie);
        BikeFixture f;
        f.run(2.0f);
        BikeControl& bike = f.bike();
        bike.Wheelie = c.wheelie;
        f.step();
        const float dropped = bike.wheels[0].startPos.y - bike.bikeWheels.setting.Distance;
        EXPECT_TRUE(front(f).isGrounded());  // the ray still touches
        EXPECT_EQ(bike.wheels[0].axle->localPosition().y == dropped, c.frontDropped);
        EXPECT_GT(bike.wheels[1].axle->localPosition().y, bike.wheels[1].startPos.y - bike.bikeWheels.setting.Distance);
        EXPECT_TRUE(bike.grounded);
    }
}

TEST(BikeDrive, RollIsSnappedUprightOrHeldUpsideDown) {
    struct Case {
        float roll;
        float expected;
    };
    const std::vector<Case> cases = {{30.0f, 0.0f}, {-60.0f, 0.0f}, {100.0f, 180.0f}, {170.0f, 180.0f},
                                     {260.0f, 180.0f}, {285.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        BikeFixture f(Vec3(0.0f, 30.0f, -4800.0f));
        f.parts.root->transform().setRotation(euler(0.0f, 20.0f, c.roll));
        f.step();
        const float roll = eulerAngles(f.body().rotation()).z;
        EXPECT_NEAR(deltaAngle(roll, c.expected), 0.0f, 0.5f);
        EXPECT_FLOAT_EQ(f.bike().flipRotate, c.expected);
        EXPECT_NEAR(deltaAngle(eulerAngles(f.body().rotation()).y, 20.0f), 0.0f, 1.0f);
    }
}

TEST(BikeDrive, AirborneMovesTheCentreOfMassAndPullsDown) {
    BikeFixture f(Vec3(0.0f, 40.0f, -4800.0f));
    f.step(2);
    BikeControl& bike = f.bike();
    EXPECT_FALSE(bike.grounded);
    EXPECT_EQ(f.body().centerOfMass(), Vec3(0.0f, 0.2f, 0.0f));
    EXPECT_FLOAT_EQ(f.body().angularDrag, 1.0f);
    const float before = f.body().velocity().y;
    f.step();
    const float dv = f.body().velocity().y - before;
    // gravity plus twice 10000 N of extra force per step
    const float expected = -(9.81f + 2.0f * 10000.0f / f.body().mass) * test::kStep;
    EXPECT_NEAR(dv, expected, 0.02f * std::fabs(expected));
    for (const WheelComponent& w : bike.wheels)
        EXPECT_FLOAT_EQ(w.axle->localPosition().y, w.startPos.y - bike.bikeWheels.setting.Distance);
}

TEST(BikeDrive, VisualStepLeansTheBodyAndTurnsTheHandlebar) {
    BikeFixture f;
    BikeControl& bike = f.bike();
    f.throttle(1.0f);
    ASSERT_GT(f.runUntil([&] { return bike.speed > 110.0f; }, 20.0f), 0.0f);
    f.throttle(0.2f);
    f.steer(0.5f);
    f.run(1.5f);
    // lean settles at -maxSteerAngle * maxTurn * steer above speed 100
    EXPECT_NEAR(bike.MotorRotation, -45.0f * bike.steer, 3.0f);
    const Vec3 bodyAngles = eulerAngles(bike.bikeSetting.MainBody->localRotation());
    EXPECT_NEAR(deltaAngle(bodyAngles.z, bike.MotorRotation), 0.0f, 1.0f);
    const Vec3 barAngles = eulerAngles(bike.bikeSetting.bikeSteer->localRotation());
    EXPECT_NEAR(deltaAngle(barAngles.y, front(f).steerAngle), 0.0f, 0.1f);
    EXPECT_GT(front(f).steerAngle, 0.0f);
    EXPECT_LT(front(f).steerAngle, 30.0f * 0.5f / (bike.speed / 30.0f) + 0.01f);
    EXPECT_EQ(rear(f).steerAngle, 0.0f);
}

// A hard shake of the phone reads more than 1 g; at standstill the front wheel would turn by
// twice its lock.
TEST(BikeDrive, TiltSteeringStopsAtTheFrontWheelsLock) {
    struct Case {
        float tiltX;
        float steer, angle;
    };
    for (const Case& c : std::vector<Case>{{2.0f, 1.0f, 30.0f}, {-2.0f, -1.0f, -30.0f}, {0.25f, 0.25f, 7.5f}}) {
        SCOPED_TRACE(c.tiltX);
        BikeFixture f;
        BikeControl& bike = f.bike();
        bike.activeControl = true;
        bike.tiltControls = true;
        bike.tiltSen = 1.0f;
        f.script->setAcceleration(Vec3(c.tiltX, 0.0f, 0.0f));
        f.step();
        ASSERT_LT(bike.speed, 1.0f);
        EXPECT_FLOAT_EQ(bike.steer, c.steer);
        EXPECT_NEAR(front(f).steerAngle, c.angle, 1e-4f);
    }
}

} // namespace
} // namespace skid

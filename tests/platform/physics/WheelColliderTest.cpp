#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace skid::test {
namespace {

using WheelColliderTest = PhysicsFixture;

constexpr float kG = 9.81f;

float totalLoad(const PhysicsFixture::Bike& bike) {
    float sum = 0.0f;
    for (WheelCollider* w : {bike.front, bike.rear}) {
        WheelHit hit;
        if (w->getGroundHit(hit)) sum += hit.force;
    }
    return sum;
}

TEST_F(WheelColliderTest, NewWheelHasTheDocumentedDefaults) {
    GameObject& o = engine.createObject("Wheel");
    WheelCollider& w = o.addComponent<WheelCollider>();
    const WheelFrictionCurve f = w.forwardFriction(), s = w.sidewaysFriction();
    const JointSpring spring = w.suspensionSpring();
    const std::vector<std::pair<float, float>> values = {
        {w.mass, 20.0f}, {w.radius, 0.5f}, {w.suspensionDistance, 0.3f}, {spring.spring, 35000.0f},
        {spring.damper, 4500.0f}, {spring.targetPosition, 0.5f}, {f.extremumSlip, 0.4f}, {f.extremumValue, 1.0f},
        {f.asymptoteSlip, 0.8f}, {f.asymptoteValue, 0.5f}, {f.stiffness, 1.0f}, {s.extremumSlip, 0.2f},
        {s.extremumValue, 1.0f}, {s.asymptoteSlip, 0.5f}, {s.asymptoteValue, 0.75f}, {s.stiffness, 1.0f},
        {w.motorTorque, 0.0f}, {w.brakeTorque, 0.0f}, {w.steerAngle, 0.0f}};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].first, values[i].second) << "value " << i;
}

TEST_F(WheelColliderTest, RestsOnSlopesWithBrakesWithoutCreep) {
    struct Case {
        float slope;
        float yaw;  // 0: facing uphill, 90: standing across the slope
    };
    for (const Case c : std::vector<Case>{{0, 0}, {10, 0}, {20, 0}, {10, 90}}) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slope << " yaw " << c.yaw);
        const float slope = c.slope;
        Engine& e = engine;
        GameObject& ground = makeGround(slope);
        Bike bike = makeBike(Vec3(0), slope, 0.372f, c.yaw);
        bike.front->brakeTorque = bike.rear->brakeTorque = 8000.0f;
        steps(100);  // settle for 2 s
        const Vec3 start = bike.body->position();
        float minLoad = 1e9f, maxLoad = 0.0f;
        for (int i = 0; i < 500; ++i) {
            steps(1);
            const float load = totalLoad(bike);
            minLoad = std::min(minLoad, load);
            maxLoad = std::max(maxLoad, load);
        }
        const float weightOnNormal = 200.0f * kG * std::cos(slope * kDegToRad);
        EXPECT_NEAR(minLoad, weightOnNormal, 0.01f * weightOnNormal);
        EXPECT_NEAR(maxLoad, weightOnNormal, 0.01f * weightOnNormal);
        EXPECT_LT(glm::length(bike.body->position() - start), 0.01f);
        // On a slope the tyre grip below the centre of mass moves load to the lower wheel;
        // each spring still carries its own load: compression = t·D + load / k.
        for (WheelCollider* w : {bike.front, bike.rear}) {
            WheelHit hit;
            ASSERT_TRUE(w->getGroundHit(hit));
            EXPECT_NEAR(w->compression(), 0.5f * 0.2f + hit.force / 35000.0f, 1e-3f);
        }
        if (slope == 0.0f) {
            EXPECT_TRUE(bike.body->isSleeping());
        }
        e.destroy(bike.body->gameObject());
        e.destroy(ground);
    }
}

TEST_F(WheelColliderTest, CastsHitOnlyWhatTheyShould) {
    struct Case {
        const char* name;
        float mountHeight;  // above the ground, m
        float riseSpeed;    // initial upward body speed, m/s
        bool wall;          // an 85° wall under the wheels instead of ground
        bool expectGrounded;
    };
    const std::vector<Case> cases = {
        {"resting", 0.372f, 0.0f, false, true},
        {"out of reach", 0.6f, 0.0f, false, false},
        {"rising fast", 0.372f, 10.0f, false, true},
        {"steep wall", 0.372f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        local.log().setEcho(false);
        local.addSystem<PhysicsWorld>();
        GameObject& g = local.createObject("Ground");
        if (c.wall) {
            g.transform().setRotation(euler(-85.0f, 0, 0));  // faces -Z, rises 85°
            g.transform().setPosition(Vec3(0, 0, 0.3f));
        }
        g.addComponent<BoxCollider>(Vec3(50, 2, 50), Vec3(0, -1, 0));
        GameObject& o = local.createObject("Bike");
        o.transform().setPosition(Vec3(0, c.mountHeight + 0.3f, 0));
        // The body box swallows both mounts: the wheel rays start inside their own collider.
        o.addComponent<BoxCollider>(Vec3(0.5f, 0.8f, 1.8f), Vec3(0, -0.1f, 0));
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = 200.0f;
        rb.useGravity = false;
        WheelCollider* wheels[2];
        for (int i = 0; i < 2; ++i) {
            GameObject& wo = local.createObject("Wheel", &o.transform());
            wo.transform().setLocalPosition(Vec3(0, -0.3f, i == 0 ? 0.7f : -0.7f));
            wheels[i] = &wo.addComponent<WheelCollider>();
            wheels[i]->suspensionDistance = 0.2f;
            wheels[i]->radius = 0.3f;
        }
        local.flushLifecycle();
        rb.setVelocity(Vec3(0, c.riseSpeed, 0));
        local.frame(kStep);
        for (WheelCollider* wc : wheels) {
            EXPECT_EQ(wc->isGrounded(), c.expectGrounded);
            WheelHit hit;
            EXPECT_EQ(wc->getGroundHit(hit), c.expectGrounded);
            if (!c.expectGrounded) continue;
            EXPECT_EQ(&hit.collider->gameObject(), &g);
            EXPECT_GE(hit.force, 0.0f);
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        }
        if (c.riseSpeed > 0.0f) {
            // The spring may only push: the body keeps rising and both wheels drop off.
            for (int i = 0; i < 10; ++i) {
                local.frame(kStep);
                for (WheelCollider* wc : wheels) {
                    WheelHit hit;
                    if (wc->getGroundHit(hit)) {
                        EXPECT_GE(hit.force, 0.0f);
                    }
                }
            }
            EXPECT_GT(rb.velocity().y, 9.0f);
            EXPECT_FALSE(wheels[0]->isGrounded());
        }
    }
}

TEST_F(WheelColliderTest, SpinSettlesAtRollingSpeedWithoutSignFlips) {
    makeGround();
    struct Case {
        float speed;       // m/s forward
        float spinRatio;   // initial w·R / v (or w·R in m/s when speed is 0)
        float wheelMass;   // kg
    };
    // The heavy wheels are the bike's: rolling along must not cost them seconds of skidding.
    const std::vector<Case> cases = {{0.0f, 3.0f, 20.0f},  {0.5f, 0.0f, 20.0f},   {5.0f, 0.0f, 20.0f},
                                     {5.0f, 2.0f, 20.0f},  {30.0f, 0.0f, 20.0f},  {30.0f, 1.5f, 20.0f},
                                     {5.0f, 0.0f, 1000.0f}, {30.0f, 0.0f, 1000.0f}, {30.0f, 1.5f, 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s, wheel " + std::to_string(c.wheelMass) + " kg");
        Bike bike = makeBike(Vec3(0));
        for (WheelCollider* w : {bike.front, bike.rear}) w->mass = c.wheelMass;
        steps(50);
        bike.body->setVelocity(Vec3(0, 0, c.speed));
        const float wr = c.speed > 0.0f ? c.speed * c.spinRatio : c.spinRatio;
        bike.rear->setAngularVelocity(wr / 0.3f);
        int signChanges = 0;
        float lastSign = 0.0f;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            const float v = glm::dot(bike.body->velocity(), bike.body->rotation() * Vec3(0, 0, 1));
            const float slip = v - bike.rear->angularVelocity() * 0.3f;
            ASSERT_TRUE(std::isfinite(slip));
            // Pitching moves the contact point a little against the centre of mass; a real
            // overshoot of the spin would swing by a fair share of the speed.
            if (std::fabs(slip) > std::max(0.05f, 0.02f * std::fabs(v))) {
                const float s = slip > 0.0f ? 1.0f : -1.0f;
                if (lastSign != 0.0f && s != lastSign) ++signChanges;
                lastSign = s;
            }
        }
        const float v = glm::dot(bike.body->velocity(), bike.body->rotation() * Vec3(0, 0, 1));
        EXPECT_NEAR(bike.rear->angularVelocity() * 0.3f, v, 0.02f + 0.01f * std::fabs(v));
        EXPECT_NEAR(bike.front->angularVelocity() * 0.3f, v, 0.02f + 0.01f * std::fabs(v));
        EXPECT_EQ(signChanges, 0);
        // Free wheels only resist rolling (1.5 % of the load, 0.44 m/s over these 3 s); a spun
        // wheel gives back its lead, it never brakes the bike.
        if (c.speed > 1.0f) {
            EXPECT_GT(v, c.speed - 0.6f);
        }
        engine.destroy(bike.body->gameObject());
    }
}

// A driven or braked wheel is held at the slip where its curve peaks, so the tyre pushes
// with stiffness · peak · load however hard the torque, and it keeps no lead to push on with
// once the torque stops.
TEST_F(WheelColliderTest, DriveAndBrakeKeepTheTyreAtItsPeak) {
    makeGround();
    struct Case {
        const char* name;
        float speed;   // m/s
        float motor;   // N·m on the rear wheel
        float brake;   // N·m on both wheels
        float minAccel, maxAccel;  // m/s² along the bike, 0.3 to 0.5 s after the torque
    };
    // Braking on both wheels: 1 g at the peak, give or take the pitching (a locked tyre would
    // give 0.5 g). Driving the
    // rear alone: nearly all the weight moves onto it, so about 1 g (a spinning tyre on its
    // asymptote would give under 0.5 g).
    const std::vector<Case> cases = {{"launch", 0.0f, 20000.0f, 0.0f, 0.6f * kG, 1.2f * kG},
                                     {"drive at 20 m/s", 20.0f, 20000.0f, 0.0f, 0.6f * kG, 1.2f * kG},
                                     {"brake at 30 m/s", 30.0f, 0.0f, 8000.0f, -1.2f * kG, -0.85f * kG},
                                     {"brake at 8 m/s", 8.0f, 0.0f, 8000.0f, -1.2f * kG, -0.85f * kG}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bike bike = makeBike(Vec3(x += 10.0f, 0, 0));
        steps(50);
        bike.body->setVelocity(Vec3(0, 0, c.speed));
        for (WheelCollider* w : {bike.front, bike.rear}) {
            w->setAngularVelocity(c.speed / 0.3f);
            w->brakeTorque = c.brake;
        }
        bike.rear->motorTorque = c.motor;
        // The slip builds up over the first 0.3 s (the curve's rising side); measure after.
        float v0 = 0.0f;
        for (int i = 0; i < 25; ++i) {
            if (i == 15) v0 = bike.body->velocity().z;
            steps(1);
            const float v = bike.body->velocity().z, wr = bike.rear->angularVelocity() * 0.3f;
            const float sx = (v - wr) / std::max({std::fabs(v), std::fabs(wr), 0.5f});
            // 0.4 at the contact; the body's pitching moves the contact against its centre.
            EXPECT_LE(std::fabs(sx), 0.6f) << "step " << i;
            EXPECT_NE(bike.rear->angularVelocity(), 0.0f) << "locked at step " << i;
        }
        const float accel = (bike.body->velocity().z - v0) / (10.0f * kStep);
        EXPECT_GT(accel, c.minAccel);
        EXPECT_LT(accel, c.maxAccel);
        // Torque off: the wheel rolls with the ground at once, pushing no further.
        bike.rear->motorTorque = 0.0f;
        for (WheelCollider* w : {bike.front, bike.rear}) w->brakeTorque = 0.0f;
        steps(1);
        const float v = bike.body->velocity().z;
        EXPECT_NEAR(bike.rear->angularVelocity() * 0.3f, v, 0.1f + 0.01f * v);
        steps(10);
        EXPECT_LE(bike.body->velocity().z, v + 0.01f);
        engine.destroy(bike.body->gameObject());
    }
}

TEST_F(WheelColliderTest, SignsOfSlipSpinAndSteering) {
    makeGround();
    // Locked wheel while rolling forward: slip ratio +1.
    Bike bike = makeBike(Vec3(0));
    steps(25);
    bike.body->setVelocity(Vec3(0, 0, 10));
    bike.front->setAngularVelocity(10.0f / 0.3f);
    bike.rear->setAngularVelocity(10.0f / 0.3f);
    bike.rear->brakeTorque = 1e6f;
    steps(1);
    WheelHit hit;
    ASSERT_TRUE(bike.rear->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 1.0f, 1e-3f);
    EXPECT_EQ(bike.rear->angularVelocity(), 0.0f);
    engine.destroy(bike.body->gameObject());

    // Burnout at a standstill: slip ratio -1.
    bike = makeBike(Vec3(10, 0, 0));
    steps(25);
    bike.rear->setAngularVelocity(20.0f);
    bike.rear->motorTorque = 5000.0f;
    steps(1);
    ASSERT_TRUE(bike.rear->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, -1.0f, 0.01f);
    engine.destroy(bike.body->gameObject());

    // Heavy brake in the air leaves the spin at exactly 0, and never reverses it.
    bike = makeBike(Vec3(20, 5, 0));
    bike.rear->setAngularVelocity(50.0f);
    bike.rear->brakeTorque = 1e6f;  // 1e6 · 0.02 s > 50 rad/s · 45 kg·m²
    steps(1);
    EXPECT_FALSE(bike.rear->isGrounded());
    EXPECT_EQ(bike.rear->angularVelocity(), 0.0f);
    steps(3);
    EXPECT_EQ(bike.rear->angularVelocity(), 0.0f);
    // rpm is revolutions per minute of the spin.
    bike.front->setAngularVelocity(2.0f * kPi);
    EXPECT_NEAR(bike.front->rpm(), 60.0f, 1e-4f);
    engine.destroy(bike.body->gameObject());

    // Steering right (+) turns the bike towards +X.
    bike = makeBike(Vec3(-20, 0, 0));
    steps(25);
    bike.body->setVelocity(Vec3(0, 0, 8));
    for (WheelCollider* w : {bike.front, bike.rear}) w->setAngularVelocity(8.0f / 0.3f);
    bike.front->steerAngle = 15.0f;
    steps(25);
    EXPECT_GT(bike.body->velocity().x, 0.5f);
    EXPECT_GT(bike.body->angularVelocity().y, 0.1f);  // positive yaw turns +Z towards +X
    ASSERT_TRUE(bike.front->getGroundHit(hit));
    // The tyre's side axis is the body's axle turned by the steer angle, wherever the bike
    // has turned to by now.
    const Quat bodyRot = bike.body->rotation();
    const Vec3 steeredAxle = glm::angleAxis(15.0f * kDegToRad, bodyRot * Vec3(0, 1, 0)) * (bodyRot * Vec3(1, 0, 0));
    EXPECT_GT(glm::dot(hit.sidewaysDir, steeredAxle), 0.99f);
}

// Side grip under drive: a tyre pushing with a part of its grip keeps (nearly) all of its
// side grip; only one spun up to the peak of its curve gives side grip away. The bike slides
// sideways at a small slip angle, both tyres alike, so a rear tyre that gives way shows as
// yaw beyond the coasting bike's. (A driven tyre that counted itself saturated at any push
// lost a third of its side grip: above speed ~170 the bike then oversteered off the road.)
TEST_F(WheelColliderTest, DrivenTyreKeepsItsSideGripBelowItsLimit) {
    makeGround();
    const auto yawAfterSlide = [&](float motor, float x) {
        Bike bike = makeBike(Vec3(x, 0, 0));
        steps(50);
        bike.body->setVelocity(Vec3(1.5f, 0, 30.0f));  // 0.05 rad of side slip
        for (WheelCollider* w : {bike.front, bike.rear}) w->setAngularVelocity(30.0f / 0.3f);
        bike.rear->motorTorque = motor;
        steps(5);
        const float yawRate = bike.body->angularVelocity().y;
        engine.destroy(bike.body->gameObject());
        return yawRate;
    };
    const float coasting = yawAfterSlide(0.0f, 0.0f);
    struct Case {
        const char* name;
        float motor;    // N·m on the rear wheel
        bool givesWay;  // the rear's side grip is spent on the drive
    };
    const std::vector<Case> cases = {{"light throttle", 300.0f, false}, {"wheelspin at the limit", 20000.0f, true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float extra = std::fabs(yawAfterSlide(c.motor, x += 10.0f) - coasting);
        if (c.givesWay) EXPECT_GT(extra, 0.05f);
        else EXPECT_LT(extra, 0.03f);  // what is left is the drive's pitch moving load onto the rear
    }
}

TEST_F(WheelColliderTest, HardLandingsStopOnTheSuspensionAndSettle) {
    makeGround();
    for (float drop : {0.5f, 2.0f, 5.0f, 10.0f}) {
        SCOPED_TRACE(drop);
        Bike bike = makeBike(Vec3(0, drop, 0));
        float lowest = 1e9f;
        for (int i = 0; i < 200; ++i) {
            steps(1);
            lowest = std::min(lowest, bike.body->position().y);
            ASSERT_TRUE(isFinite(bike.body->velocity()));
        }
        // Fully compressed, the origin stands 0.6 above the ground (mount 0.3 + radius 0.3);
        // the bump stop lets a 10 m drop sink only a little past that, so the body box
        // (bottom 0.15 below the origin) never lands. The bike then rests where a gently
        // placed one rests.
        EXPECT_GT(lowest, 0.6f - 0.12f);
        EXPECT_NEAR(bike.body->position().y, 0.672f, 2e-3f);
        EXPECT_LT(glm::length(bike.body->velocity()), 0.01f);
        engine.destroy(bike.body->gameObject());
    }
}

TEST_F(WheelColliderTest, NonFiniteDriveValuesAreIgnored) {
    makeGround();
    engine.log().startCapture();
    Bike bike = makeBike(Vec3(0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bike.rear->motorTorque = nan;
    bike.front->steerAngle = std::numeric_limits<float>::infinity();
    bike.front->radius = nan;
    bike.rear->setSuspensionSpring(JointSpring{nan, 4000.0f, 0.5f});
    bike.rear->setForwardFriction(WheelFrictionCurve{0.4f, nan, 0.8f, 0.5f, 1.0f});
    bike.rear->setAngularVelocity(nan);
    steps(100);
    EXPECT_TRUE(isFinite(bike.body->position()) && isFinite(bike.body->velocity()));
    EXPECT_TRUE(std::isfinite(bike.rear->rpm()) && std::isfinite(bike.front->rpm()));
    EXPECT_TRUE(bike.rear->isGrounded());
    EXPECT_EQ(bike.rear->suspensionSpring().spring, 35000.0f);
    EXPECT_EQ(bike.rear->forwardFriction().extremumValue, 1.0f);
    EXPECT_LT(glm::length(bike.body->velocity()), 0.05f);
    EXPECT_EQ(engine.log().count("WheelCollider on \"FrontWheelCollider\" ignored a non-finite value"), 1);
}

// A ride over a finely triangulated copy of the ground must load the tyres like the plane.
TEST_F(WheelColliderTest, FineMeshRidesLikeAPlane) {
    auto ride = [](bool mesh) {
        Engine e;
        e.log().setEcho(false);
        e.addSystem<PhysicsWorld>();
        GameObject& g = e.createObject("Ground");
        if (mesh) {
            std::vector<Vec3> v;
            std::vector<std::uint32_t> idx;
            const int nx = 24, nz = 240;  // 0.25 m cells over 6 m × 60 m
            for (int z = 0; z <= nz; ++z)
                for (int x = 0; x <= nx; ++x) v.emplace_back(-3.0f + 0.25f * x, 0.0f, -5.0f + 0.25f * z);
            for (int z = 0; z < nz; ++z)
                for (int x = 0; x < nx; ++x) {
                    const auto a = static_cast<std::uint32_t>(z * (nx + 1) + x), b = a + 1,
                               c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
                    idx.insert(idx.end(), {a, c, b, b, c, d});  // normals up: (c - a) x (b - a) ... faces +Y
                }
            g.addComponent<MeshCollider>(std::move(v), std::move(idx));
        } else {
            g.addComponent<BoxCollider>(Vec3(6, 2, 60), Vec3(0, -1, 25));
        }
        const TestBike bike = buildTestBike(e, Vec3(0.0f, 0.672f, 0));  // on a grid line: rays meet edges
        Rigidbody& rb = *bike.body;
        const std::vector<WheelCollider*> wheels = {bike.front, bike.rear};
        e.run(50, kStep);
        rb.setVelocity(Vec3(0, 0, 10));
        for (WheelCollider* w : wheels) w->setAngularVelocity(10.0f / 0.3f);
        float peak = 0.0f;
        for (int i = 0; i < 200; ++i) {
            e.frame(kStep);
            for (WheelCollider* w : wheels) {
                WheelHit hit;
                if (w->getGroundHit(hit)) peak = std::max(peak, hit.force);
            }
        }
        return peak;
    };
    const float plane = ride(false);
    const float mesh = ride(true);
    EXPECT_GT(plane, 900.0f);
    EXPECT_NEAR(mesh, plane, 0.05f * plane);
}

// Same inputs, same state: two engines ride the same manoeuvre and must agree bit for bit.
TEST_F(WheelColliderTest, SameInputsGiveTheSameStateHash) {
    auto run = []() {
        Engine e;
        e.log().setEcho(false);
        e.addSystem<PhysicsWorld>();
        GameObject& g = e.createObject("Ground");
        g.addComponent<BoxCollider>(Vec3(400, 2, 400), Vec3(0, -1, 0));
        GameObject& o = e.createObject("Bike");
        o.transform().setPosition(Vec3(0, 0.8f, 0));
        o.addComponent<BoxCollider>(Vec3(0.5f, 0.5f, 1.6f), Vec3(0, 0.1f, 0));
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = 200.0f;
        rb.setFreezeRotation(false, false, true);
        std::vector<WheelCollider*> wheels;
        for (float z : {0.7f, -0.7f}) {
            GameObject& wo = e.createObject("Wheel", &o.transform());
            wo.transform().setLocalPosition(Vec3(0, -0.3f, z));
            auto& w = wo.addComponent<WheelCollider>();
            w.suspensionDistance = 0.2f;
            w.radius = 0.3f;
            wheels.push_back(&w);
        }
        Rigidbody& crate = [&]() -> Rigidbody& {
            GameObject& c = e.createObject("Crate");
            c.transform().setPosition(Vec3(0.5f, 2, 15));
            c.addComponent<BoxCollider>(Vec3(1));
            return c.addComponent<Rigidbody>();
        }();
        e.flushLifecycle();
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&](float f) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        for (int i = 0; i < 300; ++i) {
            wheels[1]->motorTorque = i < 150 ? 400.0f : 0.0f;
            wheels[0]->steerAngle = 10.0f * std::sin(0.05f * static_cast<float>(i));
            wheels[0]->brakeTorque = i > 250 ? 500.0f : 0.0f;
            e.frame(kStep);
            for (Rigidbody* body : {&rb, &crate}) {
                const Vec3 p = body->position(), v = body->velocity();
                const Quat q = body->rotation();
                for (float f : {p.x, p.y, p.z, v.x, v.y, v.z, q.w, q.x, q.y, q.z}) mix(f);
            }
            for (WheelCollider* w : wheels) mix(w->angularVelocity());
        }
        return std::make_pair(hash, rb.position());
    };
    const auto a = run();
    const auto b = run();
    EXPECT_EQ(a.first, b.first);
    EXPECT_GT(a.second.z, 5.0f);  // it did ride somewhere
}

} // namespace
} // namespace skid::test

// What the bike's creation builds: gearbox start state, the two wheel colliders and their
// set-up, the run-time stiffness reaching the rear tyre only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/BikeFixture.h"

namespace skid {
namespace {

using test::BikeFixture;

TEST(BikeSetup, GearboxStartState) {
    struct Case {
        bool automatic;
        bool neutral;
    };
    for (const Case c : std::vector<Case>{{true, false}, {false, true}}) {
        BikeDescription d = test::sportBike();
        d.setting.automaticGear = c.automatic;
        BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d);
        // Both bikes start with gear number 0, which stands for neutral as well as reverse;
        // NeutralGear tells the two apart and starts set only with the manual gearbox.
        EXPECT_EQ(f.bike().currentGear, 0) << c.automatic;
        EXPECT_EQ(f.bike().NeutralGear, c.neutral) << c.automatic;
    }
}

TEST(BikeSetup, WheelCollidersSitInTheCentrePlaneWithTheBikesValues) {
    // Wheel meshes off the centre line, and a bike turned and standing off the origin.
    BikeDescription d = test::sportBike();
    // The sideways offsets make the x check below meaningful: a collider that merely copied its
    // axle's position would sit at 0.25 or -0.4 instead of 0.
    d.axleFront.x = 0.25f;
    d.axleBack.x = -0.4f;
    // The three values come back below as radius, mass and suspensionDistance, each different so
    // that a mix-up would show.
    d.wheels = WheelSetting{0.32f, 900.0f, 0.18f};
    d.setting.springs = 30000.0f;
    d.setting.dampers = 3500.0f;
    BikeFixture f(Vec3(5.0f, 0.0f, -100.0f), 35.0f, d, 0.0f);  // no frame yet: axles at rest
    BikeControl& bike = f.bike();
    ASSERT_EQ(bike.wheels.size(), 2u);
    EXPECT_EQ(bike.wheels[0].wheel, f.parts.wheelFront);
    EXPECT_EQ(bike.wheels[1].wheel, f.parts.wheelBack);
    EXPECT_EQ(bike.SteerRotation, f.parts.bikeSteer->localRotation());
    EXPECT_EQ(bike.myRigidbody, f.parts.body);

    // What differs between the two wheels: the front one steers up to 30 degrees without drive,
    // the rear one drives and does not steer.
    struct Expect {
        std::string object;
        float z;
        bool drive;
        float maxSteer;
    };
    const std::vector<Expect> expected = {{"wheelFrontWheelCollider", d.axleFront.z, false, 30.0f},
                                          {"wheelBackWheelCollider", d.axleBack.z, true, 0.0f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].object);
        const WheelComponent& w = bike.wheels[i];
        const Transform& t = w.collider->transform();
        EXPECT_EQ(t.gameObject().name(), expected[i].object);
        // With the root as parent, the local position can be compared directly with the axle
        // values of the description, although the bike stands turned by 35 degrees and away from
        // the origin.
        EXPECT_EQ(t.parent(), &f.parts.root->transform());
        EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
        EXPECT_NEAR(t.localPosition().z, expected[i].z, 1e-4f);
        // Quat takes w first, so this is the identity: the collider is not turned against the
        // bike.
        EXPECT_NEAR(angleBetween(t.localRotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
        EXPECT_EQ(w.drive, expected[i].drive);
        EXPECT_FLOAT_EQ(w.maxSteer, expected[i].maxSteer);
        EXPECT_EQ(w.startPos, w.axle->localPosition());

        const WheelCollider& c = *w.collider;
        EXPECT_FLOAT_EQ(c.suspensionDistance, 0.18f);
        EXPECT_FLOAT_EQ(c.radius, 0.32f);
        EXPECT_FLOAT_EQ(c.mass, 900.0f);
        EXPECT_FLOAT_EQ(c.suspensionSpring().spring, 30000.0f);
        EXPECT_FLOAT_EQ(c.suspensionSpring().damper, 3500.0f);
        // The bike sets spring and damper; targetPosition must keep the default of JointSpring.
        // The same goes for extremumValue of both friction curves below.
        EXPECT_FLOAT_EQ(c.suspensionSpring().targetPosition, JointSpring{}.targetPosition);
        const WheelFrictionCurve fw = c.forwardFriction();
        EXPECT_EQ(fw.extremumSlip, 0.4f);
        EXPECT_EQ(fw.asymptoteSlip, 0.8f);
        EXPECT_EQ(fw.asymptoteValue, 0.5f);
        EXPECT_EQ(fw.extremumValue, WheelFrictionCurve{}.extremumValue);
        const WheelFrictionCurve sw = c.sidewaysFriction();
        EXPECT_EQ(sw.extremumSlip, 0.2f);
        EXPECT_EQ(sw.asymptoteSlip, 0.5f);
        EXPECT_EQ(sw.asymptoteValue, 0.75f);
    }
}

TEST(BikeSetup, StiffnessChangeReachesTheRearTyreOnly) {
    BikeFixture f;
    f.run(5.0f);  // slip settles near 1
    BikeControl& bike = f.bike();
    const float atCreation = bike.bikeSetting.stiffness;
    // Changed after creation, so the new value can reach a tyre only through the update during the
    // next step. The front tyre must still show the old one.
    bike.bikeSetting.stiffness = 2.5f * atCreation;
    f.step();
    const WheelCollider& front = *bike.wheels[0].collider;
    const WheelCollider& rear = *bike.wheels[1].collider;
    EXPECT_FLOAT_EQ(front.forwardFriction().stiffness, atCreation);
    EXPECT_FLOAT_EQ(front.sidewaysFriction().stiffness, atCreation);
    // The rear tyre gets the setting divided by the current slip. With a setting of 2.3 at
    // creation that is 5.75 / slip.
    EXPECT_NEAR(rear.forwardFriction().stiffness, 2.5f * atCreation / bike.slip, 1e-4f);
    EXPECT_NEAR(rear.sidewaysFriction().stiffness, 2.5f * atCreation / bike.slip, 1e-4f);
    // With slip close to 1 the division changes little, so the rear value stays clearly apart from
    // the front tyre's.
    EXPECT_NEAR(bike.slip, 1.0f, 0.01f);
}

TEST(BikeSetup, FactoryRejectsANonFinitePose) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 position;
        Quat rotation;
    };
    const std::vector<Case> cases = {{Vec3(nan, 0.0f, 0.0f), Quat(1, 0, 0, 0)},
                                     {Vec3(0.0f, inf, 0.0f), Quat(1, 0, 0, 0)},
                                     {Vec3(0.0f), Quat(nan, 0, 0, 0)}};
    for (const Case& c : cases) {
        // A new engine for each case, so the object count of 0 proves that this very build left
        // nothing behind. Capture has to start before the build for its message to be found.
        Engine engine;
        engine.log().startCapture();
        const BikeParts parts = BikeFactory::build(engine, test::sportBike(), c.position, c.rotation);
        // Failure is reported by a null root, so callers have to test it before using the parts.
        EXPECT_EQ(parts.root, nullptr);
        EXPECT_EQ(engine.objectCount(), 0u);
        EXPECT_TRUE(engine.log().contains("BikeFactory: bike \"Bike\" not built: its position or rotation is not finite"));
    }
}

TEST(BikeSetup, ManualGearboxFollowsPageUpAndPageDownPerFrame) {
    BikeDescription d = test::sportBike();
    d.setting.automaticGear = false;
    BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d);
    BikeControl& bike = f.bike();
    // The keys are read only under active control; the end of the test switches it off and shows
    // the same key doing nothing.
    bike.activeControl = true;
    struct Press {
        Key key;
        float waitAfter;  // seconds
        int gear;
        bool neutral;
    };
    // N -> 1 -> (refused within 1 s) -> 2 -> (1 s on) 1 -> N -> R -> N
    const std::vector<Press> presses = {
        {Key::PageUp, 0.1f, 1, false}, {Key::PageUp, 1.0f, 1, false}, {Key::PageUp, 1.0f, 2, false},
        {Key::PageDown, 0.2f, 1, false}, {Key::PageDown, 0.2f, 0, true}, {Key::PageDown, 0.2f, 0, false},
        {Key::PageUp, 0.2f, 0, true},
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i));
        f.script->tapKey(presses[i].key);
        // The waits are part of the case. The second PageUp comes 0.1 s after the first and is
        // refused; the third comes 1.1 s after the first and gives gear 2. The steps from 1 to
        // neutral, to reverse and back pass with just 0.2 s between them.
        f.run(presses[i].waitAfter);
        EXPECT_EQ(bike.currentGear, presses[i].gear);
        // Needed beside the gear number, as neutral and reverse both read 0: the flag is true for
        // N and false for R.
        EXPECT_EQ(bike.NeutralGear, presses[i].neutral);
    }
    // Not under control: the keys do nothing.
    bike.activeControl = false;
    // The bike stands in neutral here, where PageUp took it to gear 1 at the start of the test, so
    // a key that still worked would show.
    f.script->tapKey(Key::PageUp);
    f.run(0.2f);
    EXPECT_EQ(bike.currentGear, 0);
    EXPECT_TRUE(bike.NeutralGear);
}

} // namespace
} // namespace skid

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace skid::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedDv;  // after one step, m/s
    };
    // A 4 kg body in free fall with gravity off: one 0.02 s step.
    const std::vector<Case> cases = {
        {ForceMode::Force, 100.0f, 100.0f / 4.0f * kStep},
        {ForceMode::Acceleration, 100.0f, 100.0f * kStep},
        {ForceMode::Impulse, 100.0f, 100.0f / 4.0f},
        {ForceMode::VelocityChange, 100.0f, 100.0f},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = makeBox("Box", Vec3(0, 10, 0), Vec3(1), 4.0f);
        rb.useGravity = false;
        rb.addForce(Vec3(c.amount, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-3f * std::max(1.0f, c.expectedDv)) << int(c.mode);
        // Force modes do not stay applied: the next step adds nothing.
        const float after = rb.velocity().x;
        steps(1);
        EXPECT_NEAR(rb.velocity().x, after, 1e-4f) << int(c.mode);
        engine.destroy(rb.gameObject());
    }
}

TEST_F(RigidbodyTest, GravityAndDragActPerStep) {
    Rigidbody& falling = makeBox("Falling", Vec3(0, 100, 0), Vec3(1), 1.0f);
    Rigidbody& dragged = makeBox("Dragged", Vec3(10, 100, 0), Vec3(1), 1.0f);
    dragged.useGravity = false;
    dragged.drag = 5.0f;
    dragged.setVelocity(Vec3(0, 0, 10));
    steps(50);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(falling.position().y, 100.0f - 0.5f * 9.81f * 1.02f, 0.05f);  // symplectic Euler
    EXPECT_NEAR(dragged.velocity().z, 10.0f * std::pow(1.0f - 5.0f * kStep, 50.0f), 0.01f);
}

TEST_F(RigidbodyTest, FrozenLocalZStopsRollButNotYawOrPitch) {
    Rigidbody& rb = makeBox("Bike", Vec3(0, 10, 0), Vec3(0.5f, 1, 2), 100.0f);
    rb.useGravity = false;
    rb.transform().setRotation(euler(0, 40, 0));  // yawed: local Z is not a world axis
    rb.setFreezeRotation(false, false, true);
    steps(1);
    const Vec3 localZ = rb.rotation() * Vec3(0, 0, 1);
    const Vec3 localY = rb.rotation() * Vec3(0, 1, 0);
    const Vec3 localX = rb.rotation() * Vec3(1, 0, 0);
    for (ForceMode mode : {ForceMode::Force, ForceMode::Impulse, ForceMode::VelocityChange}) {
        rb.setAngularVelocity(Vec3(0.0f));
        rb.addTorque(localZ * 500.0f, mode);
        steps(1);
        EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f) << int(mode);
    }
    rb.setAngularVelocity(Vec3(0.0f));
    rb.addTorque(localY * 50.0f, ForceMode::Impulse);
    rb.addTorque(localX * 50.0f, ForceMode::Impulse);
    steps(10);
    const Vec3 w = rb.angularVelocity();
    EXPECT_GT(std::fabs(glm::dot(w, rb.rotation() * Vec3(0, 1, 0))), 0.1f);  // yaws
    EXPECT_GT(std::fabs(glm::dot(w, rb.rotation() * Vec3(1, 0, 0))), 0.1f);  // pitches
    EXPECT_NEAR(glm::dot(w, rb.rotation() * Vec3(0, 0, 1)), 0.0f, 1e-4f);    // never rolls
    // Contacts cannot roll it either: drop it corner first on the ground.
    makeGround();
    rb.useGravity = true;
    rb.setAngularVelocity(Vec3(0.0f));
    rb.transform().setPositionAndRotation(Vec3(0, 2, 0), euler(0, 30, 0));
    const float rollBefore = eulerAngles(rb.transform().rotation()).z;
    rb.addForceAtPosition(Vec3(0, -2000, 0), rb.position() + rb.rotation() * Vec3(0.25f, 0, 0), ForceMode::Impulse);
    steps(100);
    EXPECT_NEAR(deltaAngle(rollBefore, eulerAngles(rb.rotation()).z), 0.0f, 0.5f);
}

TEST_F(RigidbodyTest, CentreOfMassMovesAtRunTimeWithoutMovingTheObject) {
    Rigidbody& rb = makeBox("Box", Vec3(0, 10, 0), Vec3(1, 1, 1), 10.0f);
    rb.useGravity = false;
    steps(1);
    rb.setCenterOfMass(Vec3(0, -0.6f, 0));
    EXPECT_NEAR(glm::length(rb.position() - Vec3(0, 10, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb.worldCenterOfMass() - Vec3(0, 9.4f, 0)), 0.0f, 1e-5f);
    // A push through the new centre does not turn the body; the same push through the
    // object's origin now does.
    rb.addForceAtPosition(Vec3(10, 0, 0), rb.worldCenterOfMass(), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
    rb.addForceAtPosition(Vec3(10, 0, 0), rb.position(), ForceMode::Impulse);
    steps(1);
    EXPECT_GT(std::fabs(rb.angularVelocity().z), 0.1f);
    // The collider did not move with it: a ray still meets the box top at 10.5.
    RaycastHit hit;
    rb.setAngularVelocity(Vec3(0));
    rb.setVelocity(Vec3(0));
    rb.transform().setPositionAndRotation(Vec3(0, 10, 0), Quat(1, 0, 0, 0));
    steps(1);
    ASSERT_TRUE(world.raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 20.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersFollowMovesAndToggles) {
    Rigidbody& rb = makeBox("Body", Vec3(0, 5, 0), Vec3(1), 50.0f);
    rb.useGravity = false;
    GameObject& part = engine.createObject("Wheel", &rb.transform());
    part.transform().setLocalPosition(Vec3(0, 0, 2));
    auto& box = part.addComponent<BoxCollider>(Vec3(0.4f));
    engine.flushLifecycle();
    EXPECT_EQ(box.attachedRigidbody(), &rb);  // known before the first step
    struct Case {
        const char* change;
        float localZ;
        bool enabled;
        bool expectHit;
    };
    const std::vector<Case> cases = {
        {"built", 2.0f, true, true}, {"moved", 3.0f, true, true}, {"disabled", 3.0f, false, false},
        {"enabled again", 3.0f, true, true}};
    for (const Case& c : cases) {
        part.transform().setLocalPosition(Vec3(0, 0, c.localZ));
        box.setEnabled(c.enabled);
        steps(1);
        RaycastHit hit;
        const bool got = world.raycast(Vec3(0, 10, c.localZ), Vec3(0, -1, 0), 10.0f, kAllLayers, hit);
        ASSERT_EQ(got, c.expectHit) << c.change;
        if (!got) continue;
        EXPECT_EQ(&hit.collider->gameObject(), &part) << c.change;
        EXPECT_EQ(hit.rigidbody(), &rb) << c.change;
        EXPECT_NEAR(hit.point.y, 5.2f, 1e-3f) << c.change;
    }
    EXPECT_EQ(rb.colliders().size(), 2u);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesAndComesBackAtRest) {
    makeGround();
    Rigidbody& rb = makeBox("Box", Vec3(0, 5, 0), Vec3(1), 10.0f);
    rb.setVelocity(Vec3(3, 0, 0));
    steps(10);
    rb.gameObject().setActive(false);
    RaycastHit hit;
    EXPECT_FALSE(world.raycast(Vec3(rb.transform().position().x, 20, 0), Vec3(0, -1, 0), 14.0f, kAllLayers, hit));
    rb.transform().setPosition(Vec3(20, 3, 0));
    steps(10);
    EXPECT_NEAR(rb.transform().position().y, 3.0f, 1e-5f);  // frozen while away
    rb.gameObject().setActive(true);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-3f);
    EXPECT_NEAR(rb.position().x, 20.0f, 1e-4f);
}

TEST_F(RigidbodyTest, NonFiniteInputIsIgnoredAndLoggedOnce) {
    engine.log().startCapture();
    Rigidbody& rb = makeBox("Box", Vec3(0, 5, 0), Vec3(1), 10.0f);
    rb.useGravity = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb.setVelocity(Vec3(1, 0, 0));
    rb.setVelocity(Vec3(nan, 0, 0));
    rb.addForce(Vec3(inf, 0, 0), ForceMode::Impulse);
    rb.addTorque(Vec3(0, nan, 0));
    rb.moveRotation(Quat(nan, 0, 0, 0));
    rb.movePosition(Vec3(0, inf, 0));
    rb.setCenterOfMass(Vec3(nan));
    steps(5);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    EXPECT_TRUE(isFinite(rb.position()) && isFinite(rb.rotation()));
    int lines = 0;
    for (const auto& l : engine.log().lines()) lines += l.text.find("non-finite") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovesAndPushesDynamicOnes) {
    makeGround();
    Rigidbody& pusher = makeBox("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), 10.0f);
    pusher.isKinematic = true;
    Rigidbody& box = makeBox("Box", Vec3(0, 0.5f, 0), Vec3(1), 1.0f);
    for (int i = 1; i <= 50; ++i) {
        pusher.movePosition(Vec3(-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-4f);
    EXPECT_GT(box.position().x, 0.8f);

    // Left standing it falls asleep; a move, by target or through its transform, wakes it
    // and it pushes as before.
    steps(250);
    EXPECT_TRUE(pusher.isSleeping());
    // Each pass moves the pusher 1 m, past where the box's near face stood: the box must
    // stay ahead of it rather than let it through.
    for (int i = 1; i <= 25; ++i) {
        pusher.movePosition(Vec3(0.04f * static_cast<float>(i), 0.5f, 0));
        steps(1);
    }
    EXPECT_FALSE(pusher.isSleeping());
    EXPECT_GT(box.position().x, pusher.position().x + 0.95f);
    steps(250);
    ASSERT_TRUE(pusher.isSleeping());
    for (int i = 1; i <= 25; ++i) {
        pusher.transform().setPosition(Vec3(1.0f + 0.04f * static_cast<float>(i), 0.5f, 0));
        steps(1);
    }
    EXPECT_GT(box.position().x, pusher.position().x + 0.95f);
}

TEST_F(RigidbodyTest, KinematicChildOfAMovingBodyKeepsItsPlaceOnIt) {
    // A kinematic part that rides on a moving body (a bone on a bike) moves with it; the
    // step must not write the pose it had before the step back over the parent's move.
    Rigidbody& carrier = makeBox("Carrier", Vec3(0, 5, 0), Vec3(1), 50.0f);
    carrier.useGravity = false;
    GameObject& part = engine.createObject("Part", &carrier.transform());
    part.transform().setLocalPosition(Vec3(0, 1, 0));
    part.addComponent<BoxCollider>(Vec3(0.2f));
    part.addComponent<Rigidbody>().isKinematic = true;
    engine.flushLifecycle();
    carrier.setVelocity(Vec3(0, 0, 20));
    steps(50);
    EXPECT_NEAR(carrier.transform().position().z, 20.0f, 0.05f);
    EXPECT_LT(glm::length(part.transform().localPosition() - Vec3(0, 1, 0)), 1e-4f);
}

} // namespace
} // namespace skid::test

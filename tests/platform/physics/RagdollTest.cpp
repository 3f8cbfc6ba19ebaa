#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Ragdoll.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace skid {
namespace {

// The knee's bend: how far the shin swings back from the thigh's line, degrees, from -90
// (a knee bent forwards) to 270.
float kneeBend(const Transform& shin) {
    const Vec3 down = shin.localRotation() * Vec3(0, -1, 0);
    const float bend = std::atan2(-down.z, -down.y) * kRadToDeg;
    return bend < -90.0f ? bend + 360.0f : bend;
}

class RagdollTest : public test::PhysicsFixture {
protected:
    // Thin triangle sheets of 1 m cells, as track pieces are: the ground at y = 0 and a wall
    // across z = wallZ.
    void buildWorld(float wallZ) {
        sheet("Ground", [](float u, float v) { return Vec3(u - 40.0f, 0.0f, v - 40.0f); });
        sheet("Wall", [wallZ](float u, float v) { return Vec3(u - 40.0f, v * 0.05f, wallZ); });
    }
    template <class At>
    void sheet(const char* name, At at) {
        constexpr int kCells = 80;
        std::vector<Vec3> v;
        std::vector<std::uint32_t> idx;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) v.push_back(at(static_cast<float>(i), static_cast<float>(j)));
        const auto id = [](int i, int j) { return static_cast<std::uint32_t>(i * (kCells + 1) + j); };
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) idx.insert(idx.end(), {id(i, j), id(i, j + 1), id(i + 1, j),
                                                                    id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
        engine.createObject(name).addComponent<MeshCollider>(std::move(v), std::move(idx));
    }

    // Hips with a spine and head, two legs with hinged knees, hanging under `carrier`.
    void buildBody(Transform* carrier, const Vec3& at) {
        hips = &engine.createObject("Hips", carrier).transform();
        hips->setPosition(at);
        spine = bone("Spine", hips, {0, 0.12f, 0});
        head = bone("Head", spine, {0, 0.5f, 0});
        std::vector<RagdollBone> parts;
        parts.push_back(capsule(hips, nullptr, 12, 0.14f, 0.36f, 0, {0, 0, 0}));
        parts.push_back(capsule(spine, hips, 20, 0.15f, 0.5f, 1, {0, 0.25f, 0}));
        parts.push_back(capsule(head, spine, 5, 0.12f, 0.24f, 1, {0, 0.12f, 0}));
        parts.back().axis = {0, 1, 0};
        parts[1].axis = {0, 1, 0};
        for (float side : {-1.0f, 1.0f}) {
            Transform* thigh = bone(side < 0 ? "ThighL" : "ThighR", hips, {side * 0.1f, -0.05f, 0});
            Transform* shin = bone(side < 0 ? "ShinL" : "ShinR", thigh, {0, -0.42f, 0});
            parts.push_back(capsule(thigh, hips, 8, 0.07f, 0.42f, 1, {0, -0.21f, 0}));
            RagdollBone knee = capsule(shin, thigh, 5, 0.06f, 0.42f, 1, {0, -0.21f, 0});
            knee.joint = RagdollBone::JointKind::Hinge;
            knee.axis = {1, 0, 0};
            knee.normal = {0, -1, 0};
            knee.lower = 0.0f;
            knee.upper = 140.0f;
            parts.push_back(knee);
            shins.push_back(shin);
        }
        Ragdoll::build(parts);
        engine.flushLifecycle();
    }
    Transform* bone(const char* name, Transform* parent, const Vec3& local) {
        Transform& t = engine.createObject(name, parent).transform();
        t.setLocalPosition(local);
        return &t;
    }
    static RagdollBone capsule(Transform* b, Transform* parent, float mass, float r, float len, int dir, Vec3 centre) {
        RagdollBone p;
        p.bone = b;
        p.parent = parent;
        p.mass = mass;
        p.radius = r;
        p.length = len;
        p.direction = dir;
        p.center = centre;
        p.swing1 = p.swing2 = 40.0f;
        return p;
    }
    std::vector<Rigidbody*> bodies() const {
        return hips->gameObject().getComponentsInChildren<Rigidbody>();
    }
    void setPhysical(bool on) {
        for (Rigidbody* b : bodies()) b->isKinematic = !on;
        for (Collider* c : hips->gameObject().getComponentsInChildren<Collider>()) c->setEnabled(on);
    }

    Transform *hips = nullptr, *spine = nullptr, *head = nullptr;
    std::vector<Transform*> shins;
};

TEST_F(RagdollTest, SwitchedOffItRidesWithItsCarrierAndCostsTheWorldNothing) {
    buildWorld(50.0f);
    GameObject& carrier = engine.createObject("Carrier");
    Rigidbody& ride = carrier.addComponent<Rigidbody>();
    carrier.addComponent<BoxCollider>(Vec3(1, 0.5f, 2));
    ride.useGravity = false;
    carrier.transform().setPosition({0, 3, 0});
    buildBody(&carrier.transform(), {0, 4, 0});
    steps(1);
    const int objectsBefore = world.bulletWorld().getNumCollisionObjects();
    const Vec3 spineLocal = spine->localPosition();
    ride.setVelocity({0, 0, 10});
    steps(50);
    EXPECT_EQ(world.bulletWorld().getNumCollisionObjects(), objectsBefore);
    EXPECT_EQ(world.bulletWorld().getNumConstraints(), 0);
    EXPECT_NEAR(hips->position().z, carrier.transform().position().z, 1e-4f) << "carried along";
    EXPECT_LT(glm::length(spine->localPosition() - spineLocal), 1e-5f) << "bones keep their place on the carrier";
    for (Rigidbody* b : bodies()) EXPECT_TRUE(b->isKinematic);
}

struct Throw {
    Vec3 velocity;  // m/s, given to every bone
    Vec3 spin;      // rad/s
};

class RagdollThrow : public RagdollTest, public testing::WithParamInterface<Throw> {};

TEST_P(RagdollThrow, FallsRollsAndSleepsOnTheGroundNeverThroughTheWallOrTheRoad) {
    constexpr float kWallZ = 4.0f;
    buildWorld(kWallZ);
    buildBody(nullptr, {0, 1.0f, 0});
    setPhysical(true);
    engine.flushLifecycle();
    for (Rigidbody* b : bodies()) {
        b->setVelocity(GetParam().velocity);
        b->setAngularVelocity(GetParam().spin);
    }
    // No capsule is ever wholly past the wall or under the road. A limb pressed slowly into a
    // thin sheet by the rest of the body may sink in by up to its thickness: contacts with a
    // sheet have no inside to push out of.
    const auto centre = [](Rigidbody* b) {
        const auto* c = b->gameObject().getComponent<CapsuleCollider>();
        return b->transform().transformPoint(c->center);
    };
    const auto radius = [](Rigidbody* b) { return b->gameObject().getComponent<CapsuleCollider>()->radius; };
    float lowest = 10.0f, furthest = -10.0f, kneeMin = 0.0f, kneeMax = 0.0f;
    bool slept = false;
    for (int i = 0; i < 10 * 50 && !slept; ++i) {
        steps(1);
        const std::vector<Rigidbody*> all = bodies();
        for (Rigidbody* b : all) {
            const Vec3 p = centre(b);
            ASSERT_TRUE(isFinite(p) && isFinite(b->transform().rotation())) << "step " << i;
            lowest = std::min(lowest, p.y + radius(b));
            furthest = std::max(furthest, p.z - radius(b));
        }
        for (Transform* s : shins) {
            kneeMin = std::min(kneeMin, kneeBend(*s));
            kneeMax = std::max(kneeMax, kneeBend(*s));
        }
        slept = std::all_of(all.begin(), all.end(), [](Rigidbody* b) { return b->isSleeping(); });
    }
    EXPECT_GT(lowest, 0.0f) << "no capsule under the road";
    EXPECT_LT(furthest, kWallZ) << "nothing passed through the wall";
    // Limits give a little under a hard blow (a glancing slide along the wall bends a knee
    // some 30 degrees past straight for a step), never so far that it folds the wrong way.
    EXPECT_GT(kneeMin, -35.0f) << "a knee bent forwards";
    EXPECT_LT(kneeMax, 185.0f) << "a knee folded through itself";
    ASSERT_TRUE(slept) << "at rest within 10 s";
    for (Rigidbody* b : bodies()) {
        EXPECT_GT(b->transform().position().y, -0.02f) << b->gameObject().name() << " lies on the road";
        EXPECT_LT(b->transform().position().z, kWallZ + 0.02f);
    }
    EXPECT_LT(std::abs(hips->position().z - kWallZ), 4.0f) << "came to rest by the wall, not far off";
    // At rest nothing is written back, so the transforms stay unchanged.
    for (Rigidbody* b : bodies()) b->transform().clearChanged();
    steps(5);
    for (Rigidbody* b : bodies()) EXPECT_FALSE(b->transform().hasChanged());
}

INSTANTIATE_TEST_SUITE_P(Speeds, RagdollThrow,
                         testing::Values(Throw{{0, 2, 15}, {0, 0, 0}},    // speed 40 into the wall
                                         Throw{{0, 2, 25}, {0, 0, 0}},    // speed 70
                                         Throw{{0, 1, 40}, {3, 0, 1}},    // speed 110, tumbling
                                         Throw{{3, -6, 30}, {0, 0, 4}},   // down onto the road and on
                                         Throw{{0, 0, 60}, {0, 2, 0}},    // speed 160
                                         Throw{{18, -2, 6}, {0, 0, 3}},   // glancing along the wall
                                         Throw{{-14, 1, 12}, {2, 0, 0}}));

TEST_F(RagdollTest, SwitchedBackTheJointsLetGoAndTheBodiesLeaveTheWorld) {
    buildWorld(50.0f);
    buildBody(nullptr, {0, 1.0f, 0});
    steps(1);
    const int objectsBefore = world.bulletWorld().getNumCollisionObjects();
    setPhysical(true);
    steps(10);
    EXPECT_EQ(world.bulletWorld().getNumConstraints(), 6);
    for (Joint* j : hips->gameObject().getComponentsInChildren<Joint>()) EXPECT_TRUE(j->active());
    setPhysical(false);
    steps(1);
    EXPECT_EQ(world.bulletWorld().getNumConstraints(), 0);
    EXPECT_EQ(world.bulletWorld().getNumCollisionObjects(), objectsBefore);
    for (Joint* j : hips->gameObject().getComponentsInChildren<Joint>()) EXPECT_FALSE(j->active());
}

class RagdollHinge : public RagdollTest, public testing::WithParamInterface<float> {};

// The limits count from the pose the ragdoll was built in, also when it is thrown from
// another: a rider crouched on his pegs (knees bent 100 degrees) can still straighten them.
TEST_P(RagdollHinge, HoldsItsLimitsInTheDirectionItNamesFromTheBuildPose) {
    buildWorld(50.0f);
    buildBody(nullptr, {0, 1.2f, 0});
    for (Transform* s : shins) s->setLocalRotation(euler(GetParam(), 0, 0));
    steps(1);
    setPhysical(true);
    for (Rigidbody* b : bodies()) b->useGravity = false;
    hips->gameObject().getComponent<Rigidbody>()->isKinematic = true;  // hold the hips still
    steps(1);
    struct Case {
        float torque;  // about X on each shin: + folds the knee back
        float low, high;
    };
    for (const Case c : {Case{30.0f, 120.0f, 150.0f}, Case{-30.0f, -8.0f, 8.0f}}) {
        for (int i = 0; i < 100; ++i) {
            for (Transform* s : shins) s->gameObject().getComponent<Rigidbody>()->addTorque(s->rotation() * Vec3(c.torque, 0, 0));
            steps(1);
        }
        for (Transform* s : shins) {
            EXPECT_GE(kneeBend(*s), c.low) << c.torque;
            EXPECT_LE(kneeBend(*s), c.high) << c.torque;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThrownFrom, RagdollHinge, testing::Values(0.0f, 100.0f),
                         [](const testing::TestParamInfo<float>& p) {
                             return p.param == 0.0f ? std::string("TheBuildPose") : std::string("ACrouch");
                         });

} // namespace
} // namespace skid

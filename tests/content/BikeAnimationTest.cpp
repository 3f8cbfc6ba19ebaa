// The rider on the bike: the crash probe, the crash, the re-mount, the animation parameters and
// the IK goals, as BikeAnimation's rules say, on the shipped rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/RiderRig.h"
#include "vehicle/BikeControl.h"

namespace skid {
namespace {

// A bike whose drive step is off: the test writes the speed, gear and contact the rules read.
struct StillRider {
    StillRider() { control().setEnabled(false); }
    BikeControl& control() { return rig.bike.bike(); }
    BikeAnimation& anim() { return rig.animation(); }
    void frames(int n) { rig.bike.step(n); }
    // Thrown by a wall that is then taken away, the bike standing still: he lies there.
    void thrownAndStopped() {
        GameObject& wall = obstacle(0.5f);
        control().speed = 90.0f;
        frames(1);
        rig.bike.engine.destroy(wall);
        control().speed = 0.0f;
    }
    // A box `ahead` m in front of the crash probe and `below` m under its height.
    GameObject& obstacle(float ahead, float below = 0.0f, bool trigger = false, Transform* parent = nullptr) {
        const Transform& probe = *anim().eventPoint;
        GameObject& o = rig.bike.engine.createObject("Obstacle", parent);
        o.transform().setPositionAndRotation(probe.position() + probe.forward() * (ahead + 0.25f) - Vec3(0, below, 0),
                                             probe.rotation());
        o.addComponent<BoxCollider>(Vec3(1.0f, 0.3f, 0.5f)).isTrigger = trigger;
        rig.bike.engine.flushLifecycle();
        return o;
    }

    test::RiderRig rig;
};

class StillBike : public testing::Test, protected StillRider {};

TEST(StillRiderProbe, TheCrashProbeThrowsOnlyOnASolidHitFasterThan50) {
    struct Case {
        const char* what;
        float speed;
        bool grounded;
        float ahead, below;
        bool trigger, ownBike;
        bool thrown;
    };
    const Case cases[] = {
        {"wall ahead at 51", 51.0f, true, 0.5f, 0.0f, false, false, true},
        {"wall ahead at exactly 50", 50.0f, true, 0.5f, 0.0f, false, false, false},
        {"checkpoint trigger", 120.0f, true, 0.5f, 0.0f, true, false, false},
        {"a part of the own bike", 120.0f, true, 0.5f, 0.0f, false, true, false},
        {"wall beyond the 1 m probe", 120.0f, true, 1.3f, 0.0f, false, false, false},
        {"low obstacle, on the ground: the probe passes over", 120.0f, true, 0.7f, 0.3f, false, false, false},
        {"low obstacle, airborne: the probe looks down", 120.0f, false, 0.7f, 0.3f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillRider r;
        r.obstacle(c.ahead, c.below, c.trigger, c.ownBike ? &r.rig.bike.parts.root->transform() : nullptr);
        r.control().speed = c.speed;
        r.control().grounded = c.grounded;
        r.frames(1);
        EXPECT_EQ(r.control().crash, c.thrown);
        EXPECT_EQ(r.control().crashedOnce, c.thrown);
        EXPECT_EQ(r.rig.riderRoot().parent() == nullptr, c.thrown) << "thrown riders leave the bike";
    }
}

TEST_F(StillBike, AThrownRiderIsALimpBodyUntilTheRestTimeAfterTheLastHit) {
    GameObject& wall = obstacle(0.5f);
    control().speed = 90.0f;
    frames(1);
    ASSERT_TRUE(control().crash);
    EXPECT_FLOAT_EQ(anim().timer, anim().RestTime);
    EXPECT_FALSE(rig.animator().enabled());
    for (Rigidbody* b : rig.bodies()) EXPECT_FALSE(b->isKinematic) << b->gameObject().name();
    for (Collider* c : rig.riderRoot().gameObject().getComponentsInChildren<Collider>()) EXPECT_TRUE(c->enabled());
    // The bike is still fast at the wall a second later: the rest starts again from then.
    control().speed = 60.0f;
    frames(50);
    EXPECT_TRUE(control().crash);
    EXPECT_FLOAT_EQ(anim().timer, anim().RestTime);
    rig.bike.engine.destroy(wall);
    control().speed = 0.0f;
    frames(static_cast<int>(anim().RestTime / test::kStep) - 2);
    EXPECT_TRUE(control().crash) << "still lying there just before the rest time is over";
    EXPECT_EQ(rig.riderRoot().parent(), nullptr);
}

TEST_F(StillBike, TheRemountSeatsTheRiderAndSetsTheBikeUprightOnItsHeading) {
    const Vec3 seat = rig.riderRoot().localPosition();
    thrownAndStopped();
    ASSERT_TRUE(control().crash);
    // The bike lies on its side, turned 70 degrees.
    rig.bike.body().moveRotation(euler(10.0f, 70.0f, 85.0f));
    ASSERT_GT(rig.bike.runUntil([&] { return !control().crash; }, anim().RestTime + 0.5f), 0.0f);
    EXPECT_EQ(rig.riderRoot().parent(), control().bikeSetting.MainBody);
    EXPECT_LT(glm::length(rig.riderRoot().localPosition() - seat), 0.02f) << "back on his seat";
    EXPECT_TRUE(rig.animator().enabled());
    for (Rigidbody* b : rig.bodies()) EXPECT_TRUE(b->isKinematic);
    for (Collider* c : rig.riderRoot().gameObject().getComponentsInChildren<Collider>()) EXPECT_FALSE(c->enabled());
    const Vec3 up = rig.bike.parts.root->transform().up();
    EXPECT_GT(up.y, 0.99f) << "upright";
    EXPECT_NEAR(rig.bike.parts.root->transform().eulerAngles().y, 70.0f, 1.0f) << "keeping its heading";
    EXPECT_TRUE(control().crashedOnce) << "the race still knows he fell";
}

// A bike put away while its rider lies thrown (a computer rider put back on the path) takes
// him along instead of leaving a limp body on the road, and rides on when it comes back.
TEST_F(StillBike, ABikePutAwayWhileItsRiderLiesThrownTakesHimAlong) {
    thrownAndStopped();
    ASSERT_TRUE(control().crash);
    frames(10);
    GameObject& bike = *rig.bike.parts.root;
    bike.setActive(false);
    EXPECT_EQ(rig.riderRoot().parent(), control().bikeSetting.MainBody) << "taken along";
    EXPECT_FALSE(rig.riderRoot().gameObject().activeInHierarchy());
    bike.setActive(true);
    frames(1);
    EXPECT_FALSE(control().crash) << "back without waiting out the rest time";
    EXPECT_TRUE(rig.animator().enabled());
    for (Rigidbody* b : rig.bodies()) EXPECT_TRUE(b->isKinematic) << b->gameObject().name();
}

TEST_F(StillBike, AnimationParametersFollowTheBike) {
    Animator& a = rig.animator();
    // "right" follows the steering above speed 50 on the ground, else eases to 0 at 10/s.
    control().speed = 80.0f;
    control().steer = 0.7f;
    frames(1);
    EXPECT_FLOAT_EQ(a.getFloat("right"), 0.7f);
    control().speed = 49.0f;
    frames(1);
    EXPECT_NEAR(a.getFloat("right"), 0.5f, 1e-5f);
    frames(3);
    EXPECT_FLOAT_EQ(a.getFloat("right"), 0.0f);
    // "grounded" holds for 0.2 s after the wheels leave the ground.
    control().speed = 80.0f;
    control().grounded = false;
    frames(9);
    EXPECT_TRUE(a.getBool("grounded"));
    EXPECT_FLOAT_EQ(a.getFloat("right"), 0.7f) << "still grounded by the hold";
    frames(2);
    EXPECT_FALSE(a.getBool("grounded"));
    frames(1);
    EXPECT_LT(a.getFloat("right"), 0.7f) << "in the air the steering eases away";
    // "speed" is negative only in gear 0 or below while reversing.
    struct Case {
        int gear;
        bool backward;
        float shown;
    };
    control().grounded = true;
    for (const Case c : {Case{0, true, -80.0f}, Case{0, false, 80.0f}, Case{1, true, 80.0f}, Case{-1, true, -80.0f}}) {
        control().currentGear = c.gear;
        control().Backward = c.backward;
        frames(1);
        EXPECT_FLOAT_EQ(a.getFloat("speed"), c.shown) << c.gear << " " << c.backward;
    }
}

TEST_F(StillBike, HandsAndFeetFollowTheirPointsAsTheSpeedAllows) {
    struct Case {
        const char* what;
        float speed;
        int gear;
        bool backward;
        bool ik;
        bool leftHand, rightHand, rightFoot, leftFoot;  // on its point
    };
    const Case cases[] = {
        {"riding at 40", 40.0f, 2, false, true, true, true, true, true},
        {"riding at 20: the left foot goes down", 20.0f, 1, false, true, true, true, true, false},
        {"reversing at 5: only the left hand holds on", 5.0f, 0, true, true, true, false, false, false},
        {"reversing at 0.5", 0.5f, 0, true, true, true, true, true, false},
        {"no IK", 40.0f, 2, false, false, false, false, false, false},
    };
    const BikeAnimation::IKPointsClass& p = anim().IKPoints;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anim().ikActive = c.ik;
        if (!c.ik) {
            // Weights stay as they were set: without IK only the right hand's are cleared.
            for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
                rig.animator().setIKPositionWeight(g, 0.0f);
                rig.animator().setIKRotationWeight(g, 0.0f);
            }
        }
        control().speed = c.speed;
        control().currentGear = c.gear;
        control().Backward = c.backward;
        frames(2);
        const auto on = [](const Transform& bone, const Transform* point) {
            return glm::length(bone.position() - point->position()) < 1e-3f;
        };
        EXPECT_EQ(on(rig.bone("Hand_L"), p.leftHand), c.leftHand);
        EXPECT_EQ(on(rig.bone("Hand_R"), p.rightHand), c.rightHand);
        EXPECT_EQ(on(rig.bone("Foot_R"), p.rightFoot), c.rightFoot);
        EXPECT_EQ(on(rig.bone("Foot_L"), p.leftFoot), c.leftFoot);
        if (c.ik) {
            EXPECT_LT(angleBetween(rig.bone("Hand_L").rotation(), p.leftHand->rotation()), 0.5f);
        }
    }
}

// How far a bone has turned from its bind pose, in its ragdoll joint's terms (degrees): the
// swing of the joint's axis towards the normal and across it, and the twist about the axis,
// for a cone; the turn about the axis and any turn off it, for a hinge.
struct JointTurn {
    float towardsNormal = 0.0f, across = 0.0f, twist = 0.0f;  // cone
    float hinge = 0.0f, offAxis = 0.0f;                        // hinge
};

JointTurn jointTurn(const Quat& local, const RagdollBone& j) {
    const Vec3 axis = glm::normalize(j.axis);
    const Vec3 normal = glm::normalize(j.normal - axis * glm::dot(j.normal, axis));
    const Vec3 third = glm::cross(axis, normal);
    JointTurn t;
    const Vec3 a = local * axis;
    const Vec3 n = local * normal;
    if (j.joint == RagdollBone::JointKind::Hinge) {
        t.hinge = std::atan2(glm::dot(n, third), glm::dot(n, normal)) * kRadToDeg;
        t.offAxis = std::acos(std::clamp(glm::dot(a, axis), -1.0f, 1.0f)) * kRadToDeg;
        return t;
    }
    const float swing = std::acos(std::clamp(glm::dot(a, axis), -1.0f, 1.0f)) * kRadToDeg;
    const Vec2 dir(glm::dot(a, normal), glm::dot(a, third));
    const float len = glm::length(dir);
    if (len > 1e-6f) {
        t.towardsNormal = swing * dir.x / len;
        t.across = swing * dir.y / len;
    }
    // What is left after the swing is undone: a turn about the axis.
    const Vec3 back = glm::cross(a, axis);
    const Quat swingBack = glm::length(back) > 1e-6f
                               ? glm::angleAxis(std::atan2(glm::length(back), glm::dot(a, axis)), glm::normalize(back))
                               : Quat(1, 0, 0, 0);
    const Vec3 twisted = swingBack * n;
    t.twist = std::atan2(glm::dot(twisted, third), glm::dot(twisted, normal)) * kRadToDeg;
    return t;
}

// A rider thrown from any riding pose starts inside his joints' limits, and a limp one may
// lie stretched out in the pose he was built in: a pose outside them would be snapped back by
// the joints in the first step, a kick no crash deserves.
TEST_F(StillBike, EveryRidingPoseAndTheBindPoseLieInsideTheRagdollsJointLimits) {
    constexpr float kMargin = 2.0f;
    const auto inside = [&](const std::vector<Quat>& pose) {
        for (size_t i = 1; i < rig.kit.ragdoll.size(); ++i) {
            const std::optional<RagdollBone>& j = rig.kit.ragdoll[i];
            if (!j) continue;
            SCOPED_TRACE(rig.rider.bones[i]->gameObject().name());
            const JointTurn t = jointTurn(glm::inverse(euler(j->centre)) * pose[i], *j);
            if (j->joint == RagdollBone::JointKind::Hinge) {
                EXPECT_GE(t.hinge, j->lower - kMargin);
                EXPECT_LE(t.hinge, j->upper + kMargin);
                EXPECT_LT(t.offAxis, kMargin) << "a hinge turns about its axis only";
            } else {
                const float ellipse = std::pow(t.towardsNormal / j->swing1, 2.0f) + std::pow(t.across / j->swing2, 2.0f);
                EXPECT_LT(ellipse, std::pow(1.0f + kMargin / std::min(j->swing1, j->swing2), 2.0f))
                    << "swing " << t.towardsNormal << " towards the normal, " << t.across << " across";
                EXPECT_LE(std::abs(t.twist), j->twist + kMargin);
            }
        }
    };
    {
        SCOPED_TRACE("the bind pose");
        inside(std::vector<Quat>(rig.rider.bones.size(), Quat(1, 0, 0, 0)));
    }
    struct Pose {
        const char* what;
        float speed, steer;
        int gear;
        bool backward, grounded;
    };
    const Pose poses[] = {
        {"standing", 0, 0, 1, false, true},         {"cruising", 40, 0, 2, false, true},
        {"leaning left", 90, -1, 3, false, true},   {"leaning right", 90, 1, 3, false, true},
        {"tucked left", 160, -1, 5, false, true},   {"tucked right", 160, 1, 5, false, true},
        {"reversing", 10, 0, 0, true, true},        {"airborne", 80, 0.5f, 3, false, false},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        control().speed = p.speed;
        control().steer = p.steer;
        control().currentGear = p.gear;
        control().Backward = p.backward;
        control().grounded = p.grounded;
        frames(60);
        std::vector<Quat> pose;
        for (const Transform* b : rig.rider.bones) pose.push_back(b->localRotation());
        inside(pose);
    }
}

} // namespace
} // namespace skid

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/TwoBoneIK.h"

namespace skid {
namespace {

// A leg standing straight down from the hip, thigh 0.42 m, shin 0.40 m, bones aligned with
// the world (so a knee bends about X).
TwoBoneChain straightLeg() {
    return {Vec3(0, 1, 0), Quat(1, 0, 0, 0), Vec3(0, 0.58f, 0), Quat(1, 0, 0, 0), Vec3(0, 0.18f, 0)};
}

// The same leg with the knee already bent forward (+Z), as a clip would pose it.
TwoBoneChain bentLeg() {
    TwoBoneChain c;
    c.upperPos = Vec3(0, 1, 0);
    c.upperRot = euler(-30, 0, 0);
    c.lowerPos = c.upperPos + c.upperRot * Vec3(0, -0.42f, 0);
    c.lowerRot = c.upperRot * euler(60, 0, 0);
    c.endPos = c.lowerPos + c.lowerRot * Vec3(0, -0.40f, 0);
    return c;
}

// Where the end is when the solved rotations are applied to the bones as they are built.
Vec3 endOf(const TwoBoneChain& c, const TwoBoneSolution& s) {
    const Vec3 upper = glm::inverse(c.upperRot) * (c.lowerPos - c.upperPos);
    const Vec3 lower = glm::inverse(c.lowerRot) * (c.endPos - c.lowerPos);
    return c.upperPos + s.upperRot * upper + s.lowerRot * lower;
}

TEST(TwoBoneIK, ReachesEveryReachableGoalWithinAMillimetreWithTheKneeOnTheHintSide) {
    const Vec3 targets[] = {{0, 0.4f, 0.3f}, {0.2f, 0.5f, 0.1f}, {-0.3f, 0.8f, 0.4f}, {0, 0.9f, -0.2f},
                            {0.1f, 0.3f, -0.3f}, {0, 0.25f, 0}, {0.5f, 1.2f, 0.3f}};
    for (const TwoBoneChain& leg : {straightLeg(), bentLeg()}) {
        for (const Vec3& t : targets) {
            const Vec3 hint = leg.upperPos + Vec3(0, -0.2f, 1.0f);  // knee forward
            const TwoBoneSolution s = solveTwoBoneIK(leg, t, hint, Vec3(0, 0, 1));
            EXPECT_LT(glm::length(endOf(leg, s) - t), 1e-3f) << t.x << " " << t.y << " " << t.z;
            EXPECT_LT(glm::length(s.endPos - t), 1e-3f);
            EXPECT_NEAR(glm::length(s.lowerPos - leg.upperPos), 0.42f, 1e-4f) << "the thigh keeps its length";
            // The knee is on the hint's side of the hip-to-foot line.
            const Vec3 dir = glm::normalize(t - leg.upperPos);
            const Vec3 knee = s.lowerPos - leg.upperPos;
            const Vec3 side = (hint - leg.upperPos) - dir * glm::dot(hint - leg.upperPos, dir);
            EXPECT_GE(glm::dot(knee - dir * glm::dot(knee, dir), side), -1e-6f);
        }
    }
}

TEST(TwoBoneIK, TheKneeStaysAHinge) {
    // Bent about X in the clip: after solving, the shin still turns about the thigh's X only.
    const TwoBoneChain leg = bentLeg();
    const TwoBoneSolution s = solveTwoBoneIK(leg, Vec3(0.15f, 0.45f, 0.25f), leg.lowerPos, Vec3(0, 0, 1));
    const Quat knee = glm::inverse(s.upperRot) * s.lowerRot;
    const Vec3 axis = glm::axis(knee);
    EXPECT_NEAR(std::fabs(axis.x), 1.0f, 1e-4f);
    EXPECT_GT(glm::angle(knee), 0.1f);
}

TEST(TwoBoneIK, OutOfReachStretchesTowardsTheGoalAndNothingIsEverNaN) {
    struct Case {
        TwoBoneChain chain;
        Vec3 target;
        Vec3 hint;
    };
    const TwoBoneChain leg = straightLeg();
    const Case cases[] = {
        {leg, Vec3(0, -5, 3), leg.lowerPos},                      // far away, straight limb, hint on the line
        {bentLeg(), Vec3(4, 1, 0), bentLeg().lowerPos},           // far to the side
        {leg, leg.upperPos, leg.lowerPos},                        // the goal at the hip itself
        {leg, leg.endPos, leg.upperPos},                          // the hint at the root
        {leg, Vec3(0, 0.18f, 0), Vec3(0, 0.18f, 0)},              // already there, hint at the goal
    };
    for (const Case& c : cases) {
        const TwoBoneSolution s = solveTwoBoneIK(c.chain, c.target, c.hint, Vec3(0, 0, 1));
        ASSERT_TRUE(isFinite(s.upperRot) && isFinite(s.lowerRot) && isFinite(s.lowerPos) && isFinite(s.endPos));
        const Vec3 toTarget = c.target - c.chain.upperPos;
        if (glm::length(toTarget) > 0.9f) {
            const Vec3 reached = s.endPos - c.chain.upperPos;
            EXPECT_NEAR(glm::length(reached), 0.82f, 1e-3f) << "stretched out";
            EXPECT_GT(glm::dot(glm::normalize(reached), glm::normalize(toTarget)), 0.9999f) << "towards the goal";
        }
    }
    const TwoBoneSolution bad = solveTwoBoneIK(leg, Vec3(NAN, 0, 0), leg.lowerPos, Vec3(0, 0, 1));
    EXPECT_EQ(bad.upperRot, leg.upperRot) << "non-finite input leaves the limb as it was";
}

} // namespace
} // namespace skid

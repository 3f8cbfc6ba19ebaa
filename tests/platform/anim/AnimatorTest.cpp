/*
 * Checks the animator on a single four-bone leg, and the parser that builds its clips and
 * controller from JSON. Most animator tests set parameters or call Play, step time with evaluate()
 * and read bone angles back; a hook component supplies foot goals during the IK pass. Others go
 * through engine.frame(), where switching the component off and posing on demand take effect. The
 * expected angles come from the small library below, so a change to its keys, fade lengths or
 * defaults changes the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace skid {
namespace {

// The clips use round numbers so that blends can be worked out by hand: Sit holds the thigh at -60
// degrees, and Bend starts at 0. The default of -1 for pick matters, because 0 is what sends Rest
// to Wave. The change to Sit has no exit time, so it can start at any moment, whereas Wave must
// finish one pass before it returns to Rest.
constexpr const char* kLibrary = R"({
  "clips": {
    "Bend": {"length": 1, "loop": false, "keys": [
      {"time": 0, "rotation": {"Thigh": [0, 0, 0]}}, {"time": 1, "rotation": {"Thigh": [-90, 0, 0]}}]},
    "Sit": {"length": 1, "keys": [{"time": 0, "rotation": {"Thigh": [-60, 0, 0], "Shin": [60, 0, 0]}}]},
    "Lift": {"length": 2, "keys": [{"time": 0, "offset": {"Root": [0, 0, 0]}}, {"time": 2, "offset": {"Root": [0, 1, 0]}}]},
    "Wave": {"length": 0.5, "loop": false, "keys": [
      {"time": 0, "rotation": {"Shin": [0, 0, 0]}}, {"time": 0.5, "rotation": {"Shin": [30, 0, 0]}}]}
  },
  "controllers": {
    "Test": {
      "parameters": {"lean": "float", "air": {"type": "bool", "default": false}, "pick": {"type": "int", "default": -1}},
      "default": "Rest",
      "states": {
        "Rest": {},
        "Blend": {"motion": {"blend": "lean", "children": [[-1, "Sit"], [1, "Bend"]]}},
        "Sit": {"motion": "Sit"},
        "Lift": {"motion": "Lift"},
        "Wave": {"motion": "Wave"}
      },
      "transitions": [
        {"from": "Rest", "to": "Wave", "when": [{"pick": ["==", 0]}]},
        {"from": "Wave", "to": "Rest", "exitTime": 1.0, "duration": 0.25},
        {"from": "Any State", "to": "Sit", "when": [{"air": true}], "duration": 0.5}
      ]
    }
  }
})";

AnimationLibrary library() {
    auto lib = AnimationLibrary::parse(nlohmann::json::parse(kLibrary), "test.json");
    // Throws rather than returning an empty library, so a mistake in the text above stops the test
    // at once with the parser's message.
    if (!lib.ok()) throw std::runtime_error(lib.error().message());
    return lib.value();
}

// Sets a goal from inside the IK pass, as a game component does.
class GoalSetter : public Component {
public:
    // Replaceable by each test, and may be empty. An empty hook gives a pass in which no goal is
    // set.
    std::function<void()> hook;
    void onIK() override {
        if (hook) hook();
    }
};

// One leg: Root, with Thigh (hip 1 m up), Shin and Foot hanging straight down from it.
struct Leg {
    Transform *thigh = nullptr, *shin = nullptr, *foot = nullptr;
    Animator* animator = nullptr;

    // The bones are placed before the Animator is added, since the pose they are built in serves
    // as the bind pose. A Leg holds only pointers to objects the engine made, so it can be thrown
    // away after its pointers are copied, as AnimatorRig does.
    Leg(Engine& engine, const AnimationLibrary& lib) {
        GameObject& root = engine.createObject("Root");
        thigh = &engine.createObject("Thigh", &root.transform()).transform();
        thigh->setLocalPosition({0.1f, 1.0f, 0.0f});
        shin = &engine.createObject("Shin", thigh).transform();
        shin->setLocalPosition({0.0f, -0.42f, 0.0f});
        foot = &engine.createObject("Foot", shin).transform();
        foot->setLocalPosition({0.0f, -0.40f, 0.0f});
        auto skeleton = std::make_shared<Skeleton>();
        // Each bone gives its name and its parent's index, with -1 for the root. The chain below
        // refers to the thigh, shin and foot as 1, 2 and 3, so reordering this list means changing
        // those numbers too.
        skeleton->bones = {{"Root", -1}, {"Thigh", 0}, {"Shin", 1}, {"Foot", 2}};
        skeleton->chains[static_cast<size_t>(AvatarIKGoal::RightFoot)] = {1, 2, 3, Vec3(0, 0, 1)};
        animator = &root.addComponent<Animator>();
        animator->skeleton = skeleton;
        animator->controller = lib.controller("Test");
    }
};

class AnimatorRig : public testing::Test {
protected:
    AnimatorRig() {
        engine.log().setEcho(false);
        // Needed by the test that counts how often a message was logged.
        engine.log().startCapture();
        const Leg leg(engine, lib);
        thigh = leg.thigh;
        shin = leg.shin;
        foot = leg.foot;
        animator = leg.animator;
        setter = &animator->gameObject().addComponent<GoalSetter>();
        // Takes the new components through their start-up, because several tests call evaluate()
        // without ever running a frame.
        engine.flushLifecycle();
    }
    // The angle of a bone's local rotation about X, degrees.
    static float pitch(const Transform* t) { return eulerAngles(t->localRotation()).x; }
    // Maps angles above 180 to negative ones, so a thigh at 300 degrees reads as -60 and can be
    // compared with the values in the clips.
    static float signedPitch(const Transform* t) {
        const float p = pitch(t);
        return p > 180.0f ? p - 360.0f : p;
    }

    AnimationLibrary lib = library();
    Engine engine;
    Transform *thigh = nullptr, *shin = nullptr, *foot = nullptr;
    Animator* animator = nullptr;
    GoalSetter* setter = nullptr;
};

TEST_F(AnimatorRig, BlendsAlongAFloatParameterAndHoldsTheEndsBeyondIt) {
    animator->Play("Blend");
    struct Case {
        float lean;
        float thigh;
    };
    // At lean 0 both children weigh a half, giving -30. At 0.5 Sit weighs a quarter, and -60 / 4
    // is -15. Beyond -1 and 1 the nearer child is used alone.
    for (const Case c : {Case{-1, -60}, Case{-5, -60}, Case{0, -30}, Case{0.5f, -15}, Case{1, 0}, Case{3, 0}}) {
        animator->setFloat("lean", c.lean);
        // A step of 0 keeps Bend at its first key, where the thigh is at 0, so only the weight of
        // Sit shows in the result.
        animator->evaluate(0.0f);
        EXPECT_NEAR(signedPitch(thigh), c.thigh, 0.3f) << "lean " << c.lean;  // weighted sums, not exact arcs
    }
}

TEST_F(AnimatorRig, TransitionsFadeFromThePoseOnScreenAndPlayJumpsAtOnce) {
    EXPECT_EQ(animator->currentStateName(), "Rest");
    animator->evaluate(0.1f);
    animator->setBool("air", true);
    // The transition begins in this call. The new state is already reported as current, though the
    // fade has not yet moved the bones.
    animator->evaluate(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Sit");
    EXPECT_TRUE(animator->inTransition());
    EXPECT_NEAR(signedPitch(thigh), 0.0f, 0.05f) << "the fade starts from the pose it leaves";
    // The condition only starts the fade; clearing it now must not cancel it or send the leg back.
    animator->setBool("air", false);
    animator->evaluate(0.25f);
    EXPECT_NEAR(signedPitch(thigh), -30.0f, 0.1f) << "halfway through a 0.5 s fade";
    // The fade has now had 0.55 s of its 0.5 s, so the step that overshoots the end must land on
    // the full -60.
    animator->evaluate(0.3f);
    EXPECT_FALSE(animator->inTransition());
    EXPECT_NEAR(signedPitch(thigh), -60.0f, 0.05f);

    animator->Play("Rest");
    animator->evaluate(0.0f);
    EXPECT_FALSE(animator->inTransition());
    EXPECT_NEAR(signedPitch(thigh), 0.0f, 0.05f) << "Play does not fade";
    animator->Play("NoSuchState");
    EXPECT_EQ(animator->currentStateName(), "Rest");
}

TEST_F(AnimatorRig, AnIdleChosenByAnIntegerPlaysOnceAndReturnsToRest) {
    animator->setInteger("pick", 0);
    // No time passes, yet the transition is taken: conditions are looked at even for a step of 0.
    animator->evaluate(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    // Reset while Wave is still playing, or Rest would find pick at 0 on its return and start Wave
    // again.
    animator->setInteger("pick", -1);
    EXPECT_EQ(animator->getInteger("pick"), -1);
    animator->evaluate(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    animator->evaluate(0.3f);  // 0.6 s: one pass of the 0.5 s clip is over
    EXPECT_EQ(animator->currentStateName(), "Rest");
    animator->setFloat("nope", 1.0f);
    // Set a second time with another value, to show that the complaint about an unknown name is
    // not repeated.
    animator->setFloat("nope", 2.0f);
    EXPECT_EQ(engine.log().count("Animator on \"Root\": no parameter \"nope\""), 1) << "logged once";
}

TEST_F(AnimatorRig, RootOffsetMovesTheWholeBodyFromItsBindPose) {
    animator->transform().setLocalPosition({2.0f, 0.0f, 0.0f});  // the bind pose is what it was built in
    animator->Play("Lift");
    // One second is half of the 2 s clip, so the root is half way up, at 0.5. Its x returns from 2
    // to 0 because the offset is added to the bind position, not to wherever the root stands.
    animator->evaluate(1.0f);
    EXPECT_NEAR(animator->transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(animator->transform().localPosition().x, 0.0f, 1e-5f);
}

TEST_F(AnimatorRig, AGoalIsReachedAndAnUnsetGoalIsTheAnimatedPose) {
    animator->Play("Sit");
    animator->evaluate(0.0f);
    // Kept as the reference for the last part of the test, where the leg must return to exactly
    // this pose.
    const Vec3 animatedFoot = foot->position();
    const Quat animatedThigh = thigh->localRotation();

    animator->setIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
    animator->setIKRotationWeight(AvatarIKGoal::RightFoot, 1.0f);
    // The hip is at (0.1, 1, 0), so the goal is about 0.74 m away, within the 0.82 m that thigh
    // and shin reach together.
    const Vec3 goal(0.1f, 0.35f, 0.35f);
    const Quat goalRotation = euler(20, 0, 0);
    // The goal is given inside the pass because it counts for that pass only; the weights set
    // above persist from one pass to the next.
    setter->hook = [&] {
        animator->setIKPosition(AvatarIKGoal::RightFoot, goal);
        animator->setIKRotation(AvatarIKGoal::RightFoot, goalRotation);
    };
    animator->evaluate(0.0f);
    EXPECT_LT(glm::length(foot->position() - goal), 1e-3f);
    EXPECT_LT(angleBetween(foot->rotation(), goalRotation), 0.05f);
    EXPECT_GT(shin->position().z, thigh->position().z) << "the knee bends forward, as the clip bends it";

    setter->hook = nullptr;  // weight 1 stays, the goal is not set this pass
    animator->evaluate(0.0f);
    EXPECT_EQ(animator->ikPositionWeight(AvatarIKGoal::RightFoot), 1.0f);
    EXPECT_LT(glm::length(foot->position() - animatedFoot), 1e-5f) << "follows the animation, not the old goal";
    EXPECT_LT(angleBetween(thigh->localRotation(), animatedThigh), 1e-3f);
}

TEST_F(AnimatorRig, SwitchedOffItLeavesTheBonesAlone) {
    animator->Play("Sit");
    engine.frame(1.0f / 60.0f);
    animator->setEnabled(false);
    // An angle that no clip contains, so a value of 45 after the frame can only mean that the
    // animator wrote nothing.
    thigh->setLocalRotation(euler(45, 0, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(signedPitch(thigh), 45.0f, 1e-3f);
    animator->setEnabled(true);
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(signedPitch(thigh), -60.0f, 0.05f);
}

// Posed on demand (nothing draws him), a rider's bones wait for pose(), which must give them
// the frame's pose: solved where his bike and goals stood then, not where they stand now.
TEST_F(AnimatorRig, PosedOnDemandTheBonesWaitThenTakeTheFramesPose) {
    GameObject& bike = engine.createObject("Bike");
    animator->transform().setParent(&bike.transform(), false);
    animator->poseOnDemand = true;
    animator->Play("Sit");
    animator->setIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
    const Vec3 goal(0.1f, 0.35f, 0.35f);
    setter->hook = [&] { animator->setIKPosition(AvatarIKGoal::RightFoot, goal); };
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(signedPitch(thigh), 0.0f, 1e-4f) << "nothing posed yet";

    const Vec3 moved(1.0f, 0.0f, 0.0f);
    // Moved after the frame but before pose(). Solving now would put the foot at the goal itself;
    // keeping the frame's solution puts it at the goal plus (1, 0, 0).
    bike.transform().setPosition(moved);
    animator->pose();
    EXPECT_LT(glm::length(foot->position() - (goal + moved)), 1e-3f) << "the frame's solution, carried by the bike";
    // Changed by hand so that a second pose() would be noticed if it wrote the bones again.
    thigh->setLocalRotation(euler(45, 0, 0));
    animator->pose();
    EXPECT_NEAR(signedPitch(thigh), 45.0f, 1e-3f) << "a second call has nothing left to pose";
}

// Posed on demand, a leg must take the very pose an always-posed twin has, whenever it is
// asked: also after fades that began while its passes went unsampled.
TEST_F(AnimatorRig, PosedOnDemandMatchesAnAlwaysPosedTwinThroughFades) {
    // A second leg in the same engine with the same controller. Neither leg is given a goal here,
    // so the two can differ only in when their bones are written.
    const Leg lazy(engine, lib);
    lazy.animator->poseOnDemand = true;
    engine.flushLifecycle();
    struct Step {
        int frames;
        int pick;
        bool air;
        bool look;  // pose the lazy leg after the last frame and compare
    };
    // Wave plays once and fades back to Rest; air fades to Sit from wherever it is, mid-fade too.
    const Step steps[] = {{3, -1, false, true}, {2, 0, false, false}, {13, -1, false, false}, {1, -1, false, true},
                          {1, -1, false, true}, {1, -1, false, true}, {1, -1, false, true}, {1, -1, false, true},
                          {1, -1, false, true}, {5, -1, true, false},  {1, -1, true, true},  {3, -1, false, true},
                          {8, 0, false, false}, {2, -1, true, true},  {30, -1, false, true}};
    // Fifteen frames from the moment pick becomes 0 make up Wave's 0.5 s, so the single-frame
    // steps that follow look at the leg during the 0.25 s fade back to Rest.
    int frame = 0;
    for (const Step& s : steps) {
        for (int k = 0; k < s.frames; ++k, ++frame) {
            // Both animators must get the same inputs before the shared frame, or they would drift
            // apart for reasons unrelated to posing.
            for (Animator* a : {animator, lazy.animator}) {
                a->setInteger("pick", s.pick);
                a->setBool("air", s.air);
            }
            engine.frame(1.0f / 30.0f);
        }
        // Steps without a look leave several frames unposed, so a fade can start from a pose that
        // was never written to the lazy bones.
        if (!s.look) continue;
        lazy.animator->pose();
        for (const auto& [eager, waited] : {std::pair{thigh, lazy.thigh}, std::pair{shin, lazy.shin}}) {
            // A quaternion and its negative are the same rotation, so the size of the dot product
            // is compared with 1 and its sign ignored.
            EXPECT_NEAR(std::fabs(glm::dot(eager->localRotation(), waited->localRotation())), 1.0f, 1e-6f) << "frame " << frame;
            EXPECT_LT(glm::length(eager->localPosition() - waited->localPosition()), 1e-6f) << "frame " << frame;
        }
    }
}

TEST(AnimationLibrary, RefusesBadDataNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The expected field is the full path to the fault, with list indexes. When the second key's
    // time falls from 0.5 to 0.2, keys[1] is named, not keys[0]; a repeated blend position
    // likewise names the second child. A transition with neither a condition nor an exit time is
    // refused as a whole.
    const Case cases[] = {
        {R"({"clips": {"A": {"length": 0, "keys": [{"time": 0}]}}})", "clips.A.length"},
        {R"({"clips": {"A": {"length": 1, "keys": [{"time": 2}]}}})", "clips.A.keys[0].time"},
        {R"({"clips": {"A": {"length": 1, "keys": [{"time": 0.5}, {"time": 0.2}]}}})", "clips.A.keys[1].time"},
        {R"({"clips": {"A": {"length": 1, "keys": [{"time": 0, "rotation": {"B": [1, 2]}}]}}})",
         "clips.A.keys[0].rotation.B"},
        {R"({"controllers": {"C": {"default": "S", "states": {"S": {"motion": "Missing"}}}}})",
         "controllers.C.states.S.motion"},
        {R"({"controllers": {"C": {"default": "T", "states": {"S": {}}}}})", "controllers.C.default"},
        {R"({"controllers": {"C": {"parameters": {"p": "double"}, "default": "S", "states": {"S": {}}}}})",
         "controllers.C.parameters.p"},
        {R"({"clips": {"A": {"length": 1, "keys": [{"time": 0}]}}, "controllers": {"C": {"parameters": {"p": "float"},
            "default": "S", "states": {"S": {"motion": {"blend": "p", "children": [[1, "A"], [1, "A"]]}}}}}})",
         "controllers.C.states.S.motion.children[1][0]"},
        {R"({"controllers": {"C": {"default": "S", "states": {"S": {}}, "transitions": [{"from": "S", "to": "S"}]}}})",
         "controllers.C.transitions[0]"},
        {R"({"controllers": {"C": {"default": "S", "states": {"S": {}},
            "transitions": [{"from": "S", "to": "S", "when": [{"q": true}]}]}}})",
         "controllers.C.transitions[0].when[0].q"},
    };
    for (const Case& c : cases) {
        auto r = AnimationLibrary::parse(nlohmann::json::parse(c.json), "anim.json");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_EQ(r.error().field, c.field) << r.error().message();
        EXPECT_EQ(r.error().file, "anim.json");
    }
}

} // namespace
} // namespace skid

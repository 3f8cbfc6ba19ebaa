/*
 * These tests drive the bonus counters frame by frame and check what they show, store in the prefs
 * and report as achievements. The fixture writes the inputs by hand: the bike's grounded, speed
 * and crash fields, its height, and the last node's height through FixedTop. A test sets a state,
 * runs a number of 0.1 s frames through ride, then reads the counters, the display objects, the
 * PrefsStore and the scripted reporter. The bike keeps its last state between calls, so the order
 * of the air and ground calls is the scenario.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ScriptedAchievements.h"
#include "platform/ui/UiText.h"
#include "progress/LastTopSource.h"
#include "progress/Player_Bonuses.h"
#include "tests/progress/ShippedAchievements.h"
#include "tests/support/BikeFixture.h"

namespace skid {
namespace {

// The durations passed to air and ground are multiples of this, so each comes out as a whole
// number of frames.
constexpr float kFrame = 0.1f;
constexpr float kTolerance = 1e-4f;

// The progress tracker's answer, as a test sets it.
class FixedTop : public Component, public LastTopSource {
public:
    // Air time counts when the bike is above this height, so a test can rule out a stretch of air
    // by raising it over the bike.
    float top = 0.0f;
    float lastTop() const override { return top; }
};

// A player's bike whose state the test writes: its drive step is switched off, there is no
// physics, and every frame lasts 0.1 s.
class BonusRig : public testing::Test {
protected:
    // Everything is wired before any frame runs, so the first frame already finds the texts, the
    // identifiers and the height source. The prefs live in memory, so one test's totals do not
    // reach the next.
    BonusRig() {
        engine.log().setEcho(false);
        engine.log().startCapture();
        prefs = &engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        reporter = &engine.addSystemAs<AchievementReporter>(std::make_unique<ScriptedAchievements>());
        parts = BikeFactory::build(engine, test::sportBike(), Vec3(0.0f, 5.0f, 0.0f));
        // The tests own grounded, speed and crash; with the control's own step running, the values
        // they write might not last through a frame.
        parts.control->setEnabled(false);
        top = &parts.root->addComponent<FixedTop>();
        top->top = 1.0f;
        bonuses = &parts.root->addComponent<Player_Bonuses>();
        bonuses->achievements = test::shippedAchievements();
        airObj = &display("AirTime", bonuses->airTimeObjs, bonuses->airTimeText);
        speedObj = &display("MaxSpeed", bonuses->maxSpeedObj, bonuses->maxSpeedText);
        cpObj = &display("Checkpoint", bonuses->cpTextObj, bonuses->cpTimeText);
    }
    // Both pointers are taken by reference, so the call fills in the fields of Player_Bonuses
    // itself as well as making the object. The reference returned lets the fixture look at the
    // same object later.
    GameObject& display(const char* name, GameObject*& obj, UiText*& text) {
        GameObject& o = engine.createObject(name);
        text = &o.addComponent<UiText>();
        obj = &o;
        return o;
    }
    BikeControl& bike() { return *parts.control; }
    // `seconds` of frames with the bike in the air (or on the ground) at `height`.
    void air(float seconds, float height = 5.0f) { ride(seconds, false, height); }
    void ground(float seconds) { ride(seconds, true, 5.0f); }
    void ride(float seconds, bool grounded, float height) {
        bike().grounded = grounded;
        // Height alone is changed; x and z stay as they were.
        Vec3 p = parts.root->transform().position();
        p.y = height;
        parts.root->transform().setPosition(p);
        // Adding 0.5 before the cast rounds to the nearest frame count. A quotient that lands just
        // under 7 for 0.7 s would otherwise be cut to 6 frames, and the expected totals would be
        // 0.1 s short.
        engine.run(static_cast<int>(seconds / kFrame + 0.5f), kFrame);
    }

    // The engine holds the systems and objects that the raw pointers below refer to, so nothing
    // here deletes them.
    Engine engine;
    PrefsStore* prefs = nullptr;
    ScriptedAchievements* reporter = nullptr;
    BikeParts parts;
    FixedTop* top = nullptr;
    Player_Bonuses* bonuses = nullptr;
    GameObject *airObj = nullptr, *speedObj = nullptr, *cpObj = nullptr;
};

// A hop under 0.5 s is neither shown nor banked, and its time stays in airTime. Here 0.4 s is
// kept, one more frame makes 0.5 s and brings up the text, and two more make the 0.7 s that the
// landing moves into the total and the prefs.
TEST_F(BonusRig, AShortHopCarriesOverIntoTheNextJump) {
    ground(0.1f);
    EXPECT_FALSE(airObj->activeSelf()) << "hidden when first run";
    air(0.4f);
    ground(0.5f);
    EXPECT_FALSE(airObj->activeSelf()) << "a 0.4 s hop is never shown";
    EXPECT_NEAR(bonuses->airTime, 0.4f, kTolerance) << "nor cleared";
    air(0.1f);
    EXPECT_TRUE(airObj->activeSelf()) << "0.1 s into the next jump the carried total reaches 0.5 s";
    EXPECT_EQ(bonuses->airTimeText->text, "0 : 50s");
    air(0.2f);
    ground(0.1f);
    EXPECT_NEAR(bonuses->totalAirTime, 0.7f, kTolerance);
    EXPECT_NEAR(prefs->readFloat("PL_AirTime"), 0.7f, kTolerance);
    EXPECT_FLOAT_EQ(bonuses->airTime, 0.0f);
    EXPECT_TRUE(airObj->activeSelf()) << "stays up half a second after the landing";
    // Together with the landing frame above this makes 0.7 s on the ground, past the half second
    // for which the text stays up.
    ground(0.6f);
    EXPECT_FALSE(airObj->activeSelf());
}

// The first half checks that a crash freezes the count in the air and drops it at the landing,
// where the text goes at once instead of lingering. The second half checks the height rule with
// the crash flag cleared.
TEST_F(BonusRig, ACrashLandingLosesTheJumpAndAirBelowTheLastNodeDoesNotCount) {
    ground(0.1f);
    air(1.0f);
    ASSERT_TRUE(airObj->activeSelf());
    bike().crash = true;
    air(0.5f);
    EXPECT_NEAR(bonuses->airTime, 1.0f, kTolerance) << "thrown in the air: nothing changes";
    ground(0.1f);
    EXPECT_FALSE(airObj->activeSelf());
    EXPECT_FLOAT_EQ(bonuses->airTime, 0.0f);
    EXPECT_FLOAT_EQ(bonuses->totalAirTime, 0.0f);
    EXPECT_FLOAT_EQ(prefs->readFloat("PL_AirTime"), 0.0f);

    bike().crash = false;
    top->top = 6.0f;  // riding down off a ramp into a dip
    // At height 5 the bike is under the top of 6, so two seconds off the ground add nothing; at
    // 6.5 below, the 0.7 s counts in full.
    air(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(bonuses->airTime, 0.0f);
    air(0.7f, 6.5f);
    EXPECT_NEAR(bonuses->airTime, 0.7f, kTolerance);
}

// Each landing adds the session total so far, not just the last jump, to the stored value. Three
// jumps of 1 s give session totals of 1, 2 and 3, so the prefs hold 6 while totalAirTime is 3.
TEST_F(BonusRig, LifetimeAirTimeGrowsByTheRunningTotalUntilFlyHighIsReported) {
    ground(0.1f);
    for (int jump = 0; jump < 3; ++jump) {
        air(1.0f);
        ground(0.2f);
    }
    EXPECT_NEAR(bonuses->totalAirTime, 3.0f, kTolerance);
    EXPECT_NEAR(prefs->readFloat("PL_AirTime"), 6.0f, 1e-3f) << "1 + 2 + 3 s";

    // Setting the flag by hand stands for an achievement already reported: the stored time stops
    // growing, and no report goes out from this session.
    prefs->writeInt("PL_FH", 1);
    air(1.0f);
    ground(0.2f);
    EXPECT_NEAR(prefs->readFloat("PL_AirTime"), 6.0f, 1e-3f) << "frozen once FLY HIGH is reported";
    EXPECT_EQ(reporter->reports().size(), 0u);
}

TEST_F(BonusRig, FlyHighIsReportedInTheFrameOfTheLandingThatCrosses20Seconds) {
    // The landing adds 0.5 s to 19.9 s, which gives 20.4 s and crosses the 20 s mark.
    prefs->writeFloat("PL_AirTime", 19.9f);
    ground(0.1f);
    air(0.5f);
    // The landing is run as one single frame, so the checks that follow prove that the flag and
    // the report come in that very frame and not a frame later.
    bike().grounded = true;
    engine.frame(kFrame);
    EXPECT_EQ(prefs->readInt("PL_FH"), 1);
    ASSERT_EQ(reporter->reports().size(), 1u);
    EXPECT_EQ(reporter->reports()[0].id, bonuses->achievements.achievement_fly_high);
    engine.frame(kFrame);
    EXPECT_TRUE(engine.log().contains("Completed Achievement FLY HIGH"));
    ground(1.0f);
    air(1.0f);
    ground(1.0f);
    EXPECT_EQ(reporter->reports().size(), 1u) << "never reported again";
}

// A stretch runs while the speed is at least 90 % of the limit and is banked in the frame that
// finds the bike slower. The 0.3 s stretch is banked without being shown, the 1.2 s one is shown
// as well. The session total is then 1.5 s, and the stored value has grown by 0.3 and then by 1.5.
TEST_F(BonusRig, EveryTopSpeedStretchCountsButOnlyLongOnesAreShown) {
    const float limit = bike().bikeSetting.LimitForwardSpeed;
    ground(0.1f);
    bike().speed = 0.9f * limit;  // exactly 90 % counts
    ground(0.3f);
    EXPECT_FALSE(speedObj->activeSelf());
    bike().speed = 0.5f * limit;
    ground(0.1f);
    EXPECT_NEAR(bonuses->totalmsTime, 0.3f, kTolerance);
    EXPECT_TRUE(engine.log().contains("Updated Total Time!"));
    EXPECT_NEAR(prefs->readFloat("PL_MSTime"), 0.3f, kTolerance);

    bike().speed = limit;
    ground(1.2f);
    EXPECT_TRUE(speedObj->activeSelf());
    EXPECT_EQ(bonuses->maxSpeedText->text, "1 : 20s");
    bike().speed = 0.0f;
    ground(0.1f);
    EXPECT_FALSE(speedObj->activeSelf());
    EXPECT_NEAR(bonuses->totalmsTime, 1.5f, kTolerance);
    EXPECT_NEAR(prefs->readFloat("PL_MSTime"), 0.3f + 1.5f, kTolerance) << "grows by the running total";
}

TEST_F(BonusRig, LikeTheWindAt100SecondsOfTopSpeed) {
    prefs->writeFloat("PL_MSTime", 99.5f);
    ground(0.1f);
    bike().speed = bike().bikeSetting.LimitForwardSpeed;
    // 99.5 s stored plus this 0.5 s comes to 100 s, so reaching the mark is enough. The slower
    // frame below ends the stretch, which is when the total is stored and tested.
    ground(0.5f);
    bike().speed = 0.0f;
    ground(0.1f);
    EXPECT_EQ(prefs->readInt("PL_LTW"), 1);
    EXPECT_EQ(reporter->count(bonuses->achievements.achievement_like_the_wind), 1);
}

// The second message comes 1 s after the first. Two seconds later the first one's 2.5 s are over,
// yet the second is only 2 s old and must still be up; 0.6 s more takes it past its own limit.
TEST_F(BonusRig, ACheckpointMessageStaysItsOwnTwoAndAHalfSeconds) {
    ground(0.1f);
    EXPECT_FALSE(cpObj->activeSelf());
    bonuses->ShowCPText("+10s");
    EXPECT_TRUE(cpObj->activeSelf());
    EXPECT_EQ(bonuses->cpTimeText->text, "+10s");
    ground(1.0f);
    bonuses->ShowCPText("+8s");
    ground(2.0f);
    EXPECT_TRUE(cpObj->activeSelf()) << "the first message's hide leaves the second one up";
    EXPECT_EQ(bonuses->cpTimeText->text, "+8s");
    ground(0.6f);
    EXPECT_FALSE(cpObj->activeSelf());
}

} // namespace
} // namespace skid

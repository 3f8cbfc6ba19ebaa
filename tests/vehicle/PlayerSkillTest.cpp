// Upgrades on the ride: saved levels rewrite the bike's settings through the bike's tables.
#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/Player_Skill.h"

namespace skid {
namespace {

// A bike with an in-memory preference store and a captured log. A test writes the saved levels,
// calls fit() to add the skill component, then steps the fixture and compares the bike's settings
// with the designed ones.
class PlayerSkillTest : public testing::Test {
protected:
    PlayerSkillTest() {
        f.engine.log().setEcho(false);
        f.engine.log().startCapture();
        // The engine holds the store and prefs merely points to it, so the pointer is good for as
        // long as the fixture f.
        prefs = &f.engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(f.engine.log()));
        // A copy taken before any skill component exists; the expected factors are applied to it,
        // and it serves to reset the bike between cases.
        designed = f.bike().bikeSetting;
    }
    // The skill component with tables whose entries are all different, so only entry k can
    // give the value of level k.
    Player_Skill& fit() {
        // The tables and key names are filled in after the component is added but before the next
        // step, so each test has to step the fixture after fit() to see the upgrades.
        Player_Skill& s = f.parts.root->addComponent<Player_Skill>();
        s.engineCurve = {1.0f, 1.5f, 2.0f, 2.5f};
        s.speedCurve = {1.0f, 1.1f, 1.2f, 1.3f};
        // The entries do not rise steadily, so taking the nearest, largest or an interpolated
        // entry would give a wrong brake power.
        s.brakesCurve = {1.0f, 0.5f, 3.0f, 1.75f};
        s.tyresCurve = {1.0f, 1.25f, 1.5f, 2.0f, 9.0f};  // a fifth entry: level 4 still does not exist
        s.ENPF_Name = "Test_Engine";
        s.BRPF_Name = "Test_Brakes";
        s.TYPF_Name = "Test_Tyres";
        return s;
    }

    test::BikeFixture f;
    PrefsStore* prefs = nullptr;
    BikeSetting designed;
};

TEST_F(PlayerSkillTest, SavedLevelsApplyEntryKOfEachTableAndOutOfRangeLevelsLeaveOnlyThemselves) {
    // The engine level picks from two tables, power and top speed, so a bad engine level leaves
    // both as designed. In the case 7, 1, -1 the brakes still get their factor 0.5, although the
    // other two levels are refused.
    struct Case {
        int engine, brakes, tyres;
        float power, top, brakePower, stiffness;  // factors on the designed values
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f, {}},
        {3, 0, 0, 2.5f, 1.3f, 1.0f, 1.0f, {}},
        {1, 2, 3, 1.5f, 1.1f, 3.0f, 2.0f, {}},
        {7, 1, -1, 1.0f, 1.0f, 0.5f, 1.0f,
         {"Upgrade level \"Test_Engine\" is 7, not 0 to 3; kept as designed: engine power and top speed",
          "Upgrade level \"Test_Tyres\" is -1, not 0 to 3; kept as designed: tyre stiffness"}},
        {2, 4, 4, 2.0f, 1.2f, 1.0f, 1.0f,
         {"Upgrade level \"Test_Brakes\" is 4, not 0 to 3; kept as designed: brake power",
          "Upgrade level \"Test_Tyres\" is 4, not 0 to 3; kept as designed: tyre stiffness"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.engine) + " " + std::to_string(c.brakes) + " " + std::to_string(c.tyres));
        // The last case's upgrade is still in the settings. Without this reset the factors would
        // pile up: 2.5 followed by 1.5 would give 3.75 times the designed power.
        f.bike().bikeSetting = designed;
        // Drops the lines of the case before, so that the count below covers just this one.
        f.engine.log().clearCaptured();
        prefs->writeInt("Test_Engine", c.engine);
        prefs->writeInt("Test_Brakes", c.brakes);
        prefs->writeInt("Test_Tyres", c.tyres);
        Player_Skill& skill = fit();
        f.step();
        const BikeSetting& s = f.bike().bikeSetting;
        EXPECT_FLOAT_EQ(s.bikePower, designed.bikePower * c.power);
        EXPECT_FLOAT_EQ(s.LimitForwardSpeed, designed.LimitForwardSpeed * c.top);
        EXPECT_FLOAT_EQ(s.brakePower, designed.brakePower * c.brakePower);
        EXPECT_FLOAT_EQ(s.stiffness, designed.stiffness * c.stiffness);
        int warned = 0;
        // The comparison adds 1 for a warning and 0 for other lines. The exact count together with
        // the text checks rules out an additional, unexpected warning.
        for (const LogLine& l : f.engine.log().lines()) warned += l.level == LogLevel::Warning;
        EXPECT_EQ(warned, static_cast<int>(c.warnings.size()));
        for (const std::string& w : c.warnings) EXPECT_TRUE(f.engine.log().contains(w)) << w;
        // Each case fits its own component, so the old one must go before the next fit(), or two
        // would stand on the same root.
        f.parts.root->removeComponent(skill);
        f.step();
    }
}

TEST_F(PlayerSkillTest, LogsTheFourMultipliedValuesAndOverwriteIgnoresTheSavedLevels) {
    prefs->writeInt("Test_Engine", 3);
    Player_Skill& skill = fit();
    // With overwrite set, the levels on the component count instead of the saved ones. The saved 3
    // would give 120 x 2.5 = 300 as engine power, so the logged 180 shows which level was used.
    skill.overwrite = true;
    skill.engineLevel = 1;
    skill.brakesLevel = 2;
    skill.tyresLevel = 0;
    f.step();
    EXPECT_EQ(skill.engineLevel, 1) << "the saved 3 is not read";
    EXPECT_TRUE(f.engine.log().contains("Multiplied engine power : 180")) << "120 x 1.5";
    EXPECT_TRUE(f.engine.log().contains("Multiplied Top speed    : 242")) << "220 x 1.1";
    EXPECT_TRUE(f.engine.log().contains("Multiplied brakes power : 24000")) << "8000 x 3";
    EXPECT_TRUE(f.engine.log().contains("Multiplied tyre stiffnes: 2.3")) << "2.3 x 1";
}

TEST_F(PlayerSkillTest, TyresActOnTheRearWheelOnly) {
    prefs->writeInt("Test_Tyres", 3);
    fit();
    // Read before the first step, so it is the front tyre's stiffness without any upgrade.
    const float frontSide = f.bike().wheels[BikeControl::kFront].collider->sidewaysFriction().stiffness;
    f.throttle(1.0f);
    f.step(10);
    EXPECT_FLOAT_EQ(f.bike().wheels[BikeControl::kFront].collider->sidewaysFriction().stiffness, frontSide);
    const WheelCollider& rear = *f.bike().wheels[BikeControl::kRear].collider;
    // Level 3 picks the factor 2.0, so the rear tyre has 2.3 x 2 = 4.6 divided by the slip. The
    // slip is read after the same steps because it changes under throttle.
    EXPECT_NEAR(rear.forwardFriction().stiffness, designed.stiffness * 2.0f / f.bike().slip, 1e-4f);
}

} // namespace
} // namespace skid

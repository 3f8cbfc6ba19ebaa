/*
 * Checks the table of ten achievements, the refusal of faulty settings, and the rule that an
 * achievement is reported once per saved record. The settings tests work on the shipped
 * identifiers, some with one field changed. The reporting tests run `AchievementReport::once`
 * against in-memory prefs and a scripted service, following a report from the saved flag to the
 * service's answer and the log line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ScriptedAchievements.h"
#include "progress/AchievementReport.h"
#include "progress/myAchievements.h"
#include "tests/progress/ShippedAchievements.h"

namespace skid {
namespace {

using test::shippedAchievements;

TEST(AchievementList, ShippedSettingsNameTenDistinctIdentifiersWithTheirTitlesAndFlags) {
    const myAchievements ids = shippedAchievements();
    // A set drops duplicates, so two entries sharing an identifier or a flag key would leave fewer
    // than ten.
    std::set<std::string> seen, flags;
    for (const myAchievements::Entry& e : myAchievements::list()) {
        seen.insert(ids.id(e.which));
        flags.insert(std::string(e.flagKey));
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(flags.size(), 10u);
    EXPECT_EQ(myAchievements::entry(Achievement::FlyHigh).title, "FLY HIGH");
    EXPECT_EQ(myAchievements::entry(Achievement::FlyHigh).flagKey, "PL_FH");
    EXPECT_EQ(myAchievements::entry(Achievement::KaChing).title, "KA CHING!");
    EXPECT_EQ(ids.titlesById().at(ids.achievement_like_the_wind), "LIKE THE WIND");
}

TEST(AchievementList, SettingsAreRefusedWithTheFieldAndTheReason) {
    struct Case {
        const char* change;  // applied to the shipped identifiers
        const char* field;
        const char* reason;
    };
    // A null removes the key, and other values overwrite or add one. The misspelt key shows that
    // an unknown name is refused rather than skipped.
    const Case cases[] = {
        {R"({"achievement_big_shot": ""})", "identifiers.achievement_big_shot", "non-empty"},
        {R"({"achievement_like_the_wind": "placeholder-fly-high"})", "identifiers.achievement_like_the_wind",
         "same identifier"},
        {R"({"achievement_big_sho": "x"})", "identifiers.achievement_big_sho", "not one of the ten"},
        {R"({"achievement_big_shot": null})", "identifiers.achievement_big_shot", ""},
    };
    for (const Case& c : cases) {
        // The file is read afresh for each case, so one case's change does not carry over into the
        // next.
        std::ifstream in(test::assetPath("data/achievements.json"));
        nlohmann::json doc = nlohmann::json::parse(in);
        const nlohmann::json change = nlohmann::json::parse(c.change);
        for (const auto& [k, v] : change.items()) {
            if (v.is_null()) doc["identifiers"].erase(k);
            else doc["identifiers"][k] = v;
        }
        auto r = myAchievements::parse(doc, "achievements.json");
        ASSERT_FALSE(r.ok()) << c.change;
        EXPECT_EQ(r.error().field, c.field) << c.change;
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().message();
    }
}

// The log is captured without echo so that tests can search it for the lines a report leaves. The
// prefs and the service belong to the engine; the pointers only look at them.
class AchievementReportTest : public testing::Test {
protected:
    AchievementReportTest() {
        engine.log().setEcho(false);
        engine.log().startCapture();
        prefs = &engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        reporter = &engine.addSystemAs<AchievementReporter>(std::make_unique<ScriptedAchievements>());
    }
    Engine engine;
    PrefsStore* prefs = nullptr;
    ScriptedAchievements* reporter = nullptr;
    myAchievements ids = shippedAchievements();
};

TEST_F(AchievementReportTest, EachAchievementIsReportedOncePerRecordWhateverTheAnswer) {
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed ? "accepted" : "refused");
        // Both passes share one engine. Clearing the prefs makes each achievement reportable
        // again, and clearing the log keeps the first pass's success lines from being found in the
        // second.
        prefs->deleteAll();
        engine.log().clearCaptured();
        reporter->succeed = succeed;
        // Answers wait until `deliver`, which is what lets the loop see the flag set while the
        // outcome is still open.
        reporter->holdAnswers = true;
        const size_t before = reporter->reports().size();
        for (const myAchievements::Entry& e : myAchievements::list()) {
            ASSERT_TRUE(AchievementReport::once(engine, ids, e.which));
            EXPECT_EQ(prefs->readInt(e.flagKey), 1) << "the flag is set before any answer comes";
            EXPECT_FALSE(AchievementReport::once(engine, ids, e.which)) << e.title;
        }
        // Twenty calls were made and ten reports went out: the repeat of each achievement sent
        // nothing. Counting from `before` leaves out the earlier pass.
        ASSERT_EQ(reporter->reports().size(), before + 10);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(reporter->reports()[before + i].id, ids.id(myAchievements::list()[i].which));
            EXPECT_DOUBLE_EQ(reporter->reports()[before + i].progress, 100.0);
        }
        reporter->deliver();
        // The completion line is logged for an accepted report and is absent for a refused one.
        EXPECT_EQ(engine.log().contains("Completed Achievement GET SET GO!"), succeed);
        EXPECT_EQ(engine.log().contains("Completed Achievement LIKE THE WIND"), succeed);
        for (const myAchievements::Entry& e : myAchievements::list())
            EXPECT_FALSE(AchievementReport::once(engine, ids, e.which)) << "a refused report is never repeated";
    }
}

TEST_F(AchievementReportTest, AFlagAlreadySetInTheRecordSendsNothing) {
    prefs->writeInt("PL_BS", 2);  // any non-zero value counts as reported
    EXPECT_FALSE(AchievementReport::once(engine, ids, Achievement::BigShot));
    EXPECT_EQ(reporter->count(ids.achievement_big_shot), 0);
    // The old value 2 stays; a skipped report does not rewrite the flag to 1.
    EXPECT_EQ(prefs->readInt("PL_BS"), 2);
}

} // namespace
} // namespace skid

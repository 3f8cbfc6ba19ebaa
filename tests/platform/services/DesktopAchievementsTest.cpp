/*
 * Runs the desktop achievement reporter against a temporary folder and checks its answers, its
 * saved progress, its toast and its handling of bad files. A report only queues its answer, and
 * the callback runs when the engine steps a frame. State lives in one file under the folder, which
 * is how a second reporter can pick up what the first one stored. The log is captured so that
 * tests can search its lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/services/DesktopAchievements.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DesktopAchievementsTest : public testing::Test {
protected:
    DesktopAchievementsTest() {
        engine.log().setEcho(false);
        engine.log().startCapture();
    }
    // The state file is read while the reporter is being set up, so a test that wants existing
    // content must write it before calling this. The UI system is optional because only the toast
    // test looks for objects on screen.
    DesktopAchievements& wire(bool withUi = false) {
        if (withUi) engine.addSystem<UiSystem>();
        DesktopAchievements::Settings s;
        s.stateFile = folder / DesktopAchievements::fileName;
        s.titles = {{"id-fly", "FLY HIGH"}};
        return engine.addSystemAs<AchievementReporter>(std::make_unique<DesktopAchievements>(s, engine.log()));
    }
    // Declared before the engine, so it is destroyed after it: the reporter is gone before its
    // folder is.
    test::TempFolder folder;
    Engine engine;
};

TEST_F(DesktopAchievementsTest, AnswersAtTheNextFrameAndKeepsProgressForTheNextRun) {
    DesktopAchievements& desk = wire();
    int answers = 0;
    bool success = false;
    desk.reportProgress("id-fly", 100.0, [&](bool ok) {
        ++answers;
        success = ok;
    });
    EXPECT_EQ(answers, 0) << "never inside the report itself";
    engine.frame(kFrame);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(success);
    EXPECT_EQ(desk.toastTitle(), "FLY HIGH");

    Log log;
    DesktopAchievements::Settings again;
    again.stateFile = folder / DesktopAchievements::fileName;
    // Stands for the next run: it shares nothing with the first reporter but the file, so the 100
    // it returns must have been saved already.
    DesktopAchievements next(again, log);
    EXPECT_DOUBLE_EQ(next.progress("id-fly"), 100.0);
    EXPECT_DOUBLE_EQ(next.progress("id-other"), 0.0);
    // Identifiers stay out of the log, whatever else is written there.
    for (const LogLine& l : engine.log().lines()) EXPECT_EQ(l.text.find("id-fly"), std::string::npos) << l.text;
}

TEST_F(DesktopAchievementsTest, ToastShowsTheTitleOnScreenOnceAndGoesAfterItsTime) {
    DesktopAchievements& desk = wire(true);
    desk.reportProgress("id-fly", 100.0, nullptr);
    desk.reportProgress("id-fly", 100.0, nullptr);  // already complete: no second toast
    engine.run(2, kFrame);
    GameObject* toast = engine.find("AchievementToast");
    ASSERT_NE(toast, nullptr);
    const UiText* text = toast->getComponentInChildren<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("FLY HIGH"), std::string::npos);
    // 3.2 seconds at 60 frames a second is about 192 frames, enough for the toast to expire.
    engine.run(static_cast<int>(3.2f / kFrame), kFrame);
    EXPECT_EQ(engine.find("AchievementToast"), nullptr);
    EXPECT_TRUE(desk.toastTitle().empty());
}

TEST_F(DesktopAchievementsTest, UnreadableStateIsMovedAsideNotOverwritten) {
    test::writeBytes(folder / DesktopAchievements::fileName, "not json at all");
    DesktopAchievements& desk = wire();
    EXPECT_EQ(test::readBytes(folder / "achievements.json.broken"), "not json at all");
    EXPECT_DOUBLE_EQ(desk.progress("id-fly"), 0.0);
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().text.find("moved to"), std::string::npos);
}

TEST_F(DesktopAchievementsTest, AReportThatCannotBeSavedAnswersFalse) {
    DesktopAchievements::Settings s;
    s.stateFile = folder / "missing-folder" / DesktopAchievements::fileName;
    DesktopAchievements& desk =
        engine.addSystemAs<AchievementReporter>(std::make_unique<DesktopAchievements>(s, engine.log()));
    // Starts as true, so a false at the end can only have come from the callback.
    bool answered = false, success = true;
    desk.reportProgress("id-fly", 100.0, [&](bool ok) {
        answered = true;
        success = ok;
    });
    engine.frame(kFrame);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success);
}

} // namespace
} // namespace skid

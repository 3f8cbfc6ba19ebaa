// The menu's screens as a player sees them, rendered offscreen at 1280 x 720 and at two phone
// shapes (a tall 9:19.5 and a wide 21:9), written as PNGs under the build folder for a person
// to look at. Skips itself when no display can be opened.
#include <gtest/gtest.h>

#include "frontend/Garage_Manager.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/SavedRecord.h"
#include "frontend/Splash_Script.h"
#include "progress/Level_Manager.h"
#include "SceneRig.h"
#include "ScreenShapes.h"
#include "tests/support/ScriptedAds.h"

namespace skid {
namespace {

using test::kShapes;
using test::Shape;
constexpr float kFrame = 1.0f / 20.0f;  // coarse frames: software GL is slow

class MenuShots : public ::testing::TestWithParam<Shape> {
protected:
    // The menu, in the garage unless `splash`: then it opens as on a run's first visit.
    bool open(int coins, bool splash = false) {
        rig = std::make_unique<test::SceneRig>(GameContext{}, RenderMode::Offscreen, GetParam().width, GetParam().height);
        if (!rig->started.ok()) return false;
        ads = test::ScriptedAds::install(rig->engine);
        PrefsStore& p = *rig->engine.system<PrefsStore>();
        p.writeInt(SavedRecord::Money, coins);
        p.writeInt(SavedRecord::FirstRunDone, 1);
        p.writeInt(SavedRecord::AdConsent, 1);  // answered: no consent prompt over the garage
        // Some levels won, some still locked.
        const int stars[] = {3, 2, 1};
        const float times[] = {46.52f, 12.31f, 61.05f};
        for (int i = 0; i < 3; ++i) {
            p.writeInt(SavedRecord::levelUnlockKey(i + 1), 1);
            p.writeInt(SavedRecord::levelStarsKey(i), stars[i]);
            p.writeFloat(SavedRecord::levelBestTimeKey(i), times[i]);
        }
        EXPECT_TRUE(rig->load("Main_Menu"));
        // As after a first press of play: no splash, and the garage opened.
        if (!splash) Info_Prompter::_instance()->LoadOnlyMainPage = true;
        rig->engine.run(1, kFrame);
        m = rig->engine.findFirst<Main_Menu_Manger>();
        if (!splash && m) m->PlaySimple();
        rig->seconds(2.0f, kFrame);
        g = rig->engine.findFirst<Garage_Manager>();
        return g != nullptr && m != nullptr;
    }
    void shot(const std::string& what) {
        rig->engine.run(1, kFrame);  // the last change is laid out and drawn
        test::writeShot(*rig->renderer, std::string(SKID_SHOT_DIR) + "/menu", what, GetParam());
    }

    std::unique_ptr<test::SceneRig> rig;
    test::ScriptedAds ads;
    Garage_Manager* g = nullptr;
    Main_Menu_Manger* m = nullptr;
};

TEST_P(MenuShots, GarageViewsQuestionsAndNotice) {
    if (!open(350)) GTEST_SKIP() << "no display for offscreen rendering";
    shot("garage_overview");
    g->UpgradeEngine();
    rig->seconds(1.5f, kFrame);
    shot("garage_upgrade");
    g->ResetCamera();
    rig->seconds(1.5f, kFrame);
    g->DisplayNextBike();
    rig->seconds(0.5f, kFrame);
    g->BuyBike();
    shot("garage_not_enough_coins");
    rig->engine.system<PrefsStore>()->writeInt(SavedRecord::Money, 5000);
    rig->seconds(3.0f, kFrame);
    g->BuyBike();
    shot("garage_purchase");
    g->CancelBuying();
    g->DisplayPrevBike();
    g->GoNextToCharacterSelection();
    g->DisplayNextBike();
    rig->seconds(1.5f, kFrame);
    shot("garage_rider");
}

TEST_P(MenuShots, LevelSelectionAndLoading) {
    if (!open(350)) GTEST_SKIP() << "no display for offscreen rendering";
    g->GoNextToCharacterSelection();
    rig->seconds(1.0f, kFrame);
    g->GoNextToCharacterSelection();
    rig->seconds(1.0f, kFrame);
    shot("levels");
    rig->engine.findFirst<Level_Manager>()->ApplyLevel(2);
    rig->engine.run(2, kFrame);  // two build steps of the race: the bar has moved
    shot("loading");
}

TEST_P(MenuShots, SplashMainPageSettingsQuitQuestionAndNotice) {
    if (!open(1250, true)) GTEST_SKIP() << "no display for offscreen rendering";
    rig->seconds(1.0f, kFrame);  // the intro has ended, the wheel spins up
    shot("splash_spinning");
    rig->seconds(6.0f, kFrame);
    shot("splash_tap_to_start");
    rig->engine.findFirst<Splash_Script>()->TapToStart();
    rig->seconds(1.0f, kFrame);
    shot("main_page");
    m->ShowSettings(true);
    shot("settings");
    m->ShowSettings(false);
    m->ShowExitPromptScreen(true);
    shot("quit_question");
    m->ShowExitPromptScreen(false);
    ads.noneReady();
    m->EarnFreeCoins();
    rig->engine.run(1, kFrame);
    shot("video_not_available");
    m->ShowPPScreen(true);
    shot("privacy");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuShots, ::testing::ValuesIn(kShapes), test::shapeName);

} // namespace
} // namespace skid

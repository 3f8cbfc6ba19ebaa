// The menu scene "Main_Menu" built from the real data and played headless through its real
// widgets: fingers on the buttons' centres and keys, never calls into the managers. The long
// walk goes from the garage to a race ridden by the autopilot and back, and finds the race's
// coins, stars, time and unlock in the menu.
#include <gtest/gtest.h>

#include "frontend/Garage_Manager.h"
#include "frontend/SavedRecord.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiKeyboardFocus.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "race/Menu_Manager.h"
#include "race/RaceClockText.h"
#include "tests/content/SceneRig.h"
#include "tests/support/ScriptedAds.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class MenuScene : public testing::Test {
protected:
    void open(int coins, bool autopilot = false) {
        GameContext c;
        c.autopilot = autopilot;
        rig = std::make_unique<test::SceneRig>(c);
        test::ScriptedAds::install(rig->engine);
        prefs().writeInt(SavedRecord::Money, coins);
        prefs().writeInt(SavedRecord::FirstRunDone, 1);
        prefs().writeInt(SavedRecord::AdConsent, 1);  // answered: no consent prompt over the garage
        ASSERT_TRUE(rig->load("Main_Menu"));
        seconds(1.5f);
    }
    void TearDown() override { rig.reset(); }

    PrefsStore& prefs() { return *rig->engine.system<PrefsStore>(); }
    void seconds(float s) { rig->seconds(s, kFrame); }
    GameObject* at(const std::string& path) { return rig->at(path); }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        GameObject* o = at(path);
        UiText* t = o ? o->getComponent<UiText>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    void tap(const std::string& path) { rig->tap(path, kFrame); }
    void key(Key k) {
        rig->keys->tapKey(k);
        rig->engine.frame(kFrame);
        rig->engine.frame(kFrame);
    }
    std::string focused() {
        auto* focus = rig->engine.findFirst<UiKeyboardFocus>();
        return focus && focus->focused() ? focus->focused()->gameObject().name() : "";
    }
    int starsShown(int level) {
        // Star k sits in the k-th slot: find them through the level button's slots in order.
        GameObject* button = at("MenuCanvas/LevelSelection/Levels/Level" + std::to_string(level));
        int n = 0;
        for (Transform* slot : button->transform().children())
            if (slot->gameObject().name() == "StarSlot")
                for (Transform* star : slot->children()) n += star->gameObject().activeInHierarchy();
        return n;
    }
    void toLevelSelection() {
        tap("MenuCanvas/Garage/GarageUI/MoveOn");  // to rider selection
        seconds(1.5f);
        tap("MenuCanvas/Garage/GarageUI/MoveOn");  // on to the levels
        seconds(0.6f);
        ASSERT_TRUE(shown("MenuCanvas/LevelSelection"));
    }
    // Rides the race to its end with the autopilot and taps its way back to the menu.
    void raceAndReturn() {
        for (int f = 0; f < 40 * 60 && !(Menu_Manager::instance && Menu_Manager::instance->raceOver()); ++f)
            rig->engine.frame(kFrame * 3.0f);
        Menu_Manager* mm = Menu_Manager::instance;
        ASSERT_TRUE(mm && mm->raceOver()) << "the race did not end";
        earned = mm->outcome()->total();
        won = mm->outcome()->won;
        seconds(6.0f);  // the result's slow motion runs on
        tap("Continue");
        seconds(1.0f);
        tap("ResultHome");
        seconds(1.5f);
        ASSERT_EQ(rig->engine.currentScene(), "Main_Menu");
    }

    std::unique_ptr<test::SceneRig> rig;
    int earned = 0;
    bool won = false;
};

TEST_F(MenuScene, FromTheGarageToARaceAndBackTheMenuShowsWhatTheRaceWrote) {
    open(200, true);
    EXPECT_EQ(text("MenuCanvas/Garage/GarageUI/Heading"), "Vento");
    EXPECT_EQ(text("MenuCanvas/Garage/Coins/Balance"), "200");
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
    toLevelSelection();
    EXPECT_EQ(text("MenuCanvas/LevelSelection/Levels/Level0/BestTime"), "-- : -- : --");
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Levels/Level0/Padlock"));
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection/Levels/Level1/Padlock"));
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Levels/Level1/Number"));

    tap("MenuCanvas/LevelSelection/Levels/Level1");  // locked: nothing happens
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/LoadingScreen"));
    tap("MenuCanvas/LevelSelection/Levels/Level0");
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection/LoadingScreen"));
    EXPECT_FALSE(text("MenuCanvas/LevelSelection/LoadingScreen/Tip").empty());
    for (int f = 0; f < 30 && rig->engine.currentScene() != "Main_Game"; ++f) rig->engine.frame(kFrame);
    ASSERT_EQ(rig->engine.currentScene(), "Main_Game");
    ASSERT_NE(Player_DB::_Instance(), nullptr);
    EXPECT_EQ(Player_DB::_Instance()->levelChoice, 0);

    raceAndReturn();
    ASSERT_TRUE(won) << "the autopilot wins the first level";
    EXPECT_GT(earned, 0);
    EXPECT_EQ(text("MenuCanvas/Garage/Coins/Balance"), std::to_string(200 + earned)) << "the coins, in the garage";
    toLevelSelection();
    const float recorded = prefs().readFloat(SavedRecord::levelBestTimeKey(0));
    EXPECT_GT(recorded, 0.0f);
    EXPECT_EQ(text("MenuCanvas/LevelSelection/Levels/Level0/BestTime"), RaceClockText::result(recorded));
    EXPECT_EQ(starsShown(0), prefs().readInt(SavedRecord::levelStarsKey(0)));
    EXPECT_GE(starsShown(0), 1);
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Levels/Level1/Padlock")) << "the win opened level 1";
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection/Levels/Level1/Number"));
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection/Levels/Level2/Padlock"));

    // Back to the garage for an engine upgrade with the race's coins.
    tap("MenuCanvas/LevelSelection/BackButton");
    seconds(0.5f);
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
    key(Key::Escape);  // rider selection -> overview
    seconds(1.5f);
    EXPECT_TRUE(shown("MenuCanvas/Garage/UpgradeStats"));
    EXPECT_EQ(text("MenuCanvas/Garage/UpgradeStats/ENGINERow/ENGINEUpgrade/Cost"), "100");
    tap("MenuCanvas/Garage/UpgradeStats/ENGINERow/ENGINEUpgrade");
    seconds(1.5f);
    EXPECT_EQ(text("MenuCanvas/Garage/UpgradeQuestion/Text"), "Would you like to upgrade the engine for 100 coins ?");
    tap("MenuCanvas/Garage/UpgradeQuestion/Yes");
    seconds(1.5f);
    EXPECT_EQ(prefs().readInt("BK_Sport_Engine"), 1);
    EXPECT_EQ(text("MenuCanvas/Garage/Coins/Balance"), std::to_string(200 + earned - 100));
    EXPECT_EQ(text("MenuCanvas/Garage/UpgradeStats/ENGINERow/ENGINEUpgrade/Cost"), "250");
}

TEST_F(MenuScene, TheKeyboardWalksTheGarageAndEscapeGoesBackOneScreen) {
    open(1000);
    key(Key::Down);
    EXPECT_FALSE(focused().empty()) << "the first key shows the focus";
    // Down to the bottom row, left to its end, then right to the move-on button.
    for (int i = 0; i < 6; ++i) key(Key::Down);
    for (int i = 0; i < 3; ++i) key(Key::Left);
    EXPECT_EQ(focused(), "Previous");
    key(Key::Right);
    ASSERT_EQ(focused(), "MoveOn");
    key(Key::Right);
    EXPECT_EQ(focused(), "Next");
    key(Key::Return);
    EXPECT_EQ(text("MenuCanvas/Garage/GarageUI/Heading"), "Interceptor");
    key(Key::Left);
    EXPECT_EQ(focused(), "BuyButton") << "the buy button covers the move-on button";
    key(Key::Return);
    EXPECT_FALSE(shown("MenuCanvas/Garage/PurchaseQuestion")) << "1000 coins do not buy a bike of 1200";
    EXPECT_TRUE(shown("MenuCanvas/Garage/NotEnoughCoins"));
    EXPECT_EQ(prefs().readInt(SavedRecord::Money), 1000);

    key(Key::Left);
    key(Key::Return);  // the previous bike: the Vento, owned
    EXPECT_EQ(text("MenuCanvas/Garage/GarageUI/Heading"), "Vento");
    key(Key::Right);
    EXPECT_EQ(focused(), "MoveOn");
    key(Key::Return);
    seconds(1.5f);
    const auto* g = rig->engine.findFirst<Garage_Manager>();
    EXPECT_EQ(g->currentPos, Garage_Manager::kRiderSelection);
    EXPECT_EQ(text("MenuCanvas/Garage/GarageUI/Heading"), "Marco");
    key(Key::Escape);
    EXPECT_EQ(g->currentPos, Garage_Manager::kOverview);
    seconds(1.5f);
    key(Key::Escape);  // nothing lies behind the garage's overview yet
    EXPECT_TRUE(shown("MenuCanvas/Garage"));
}

} // namespace
} // namespace skid

// The menu scene "Main_Menu" built from the real data and played headless through its real
// widgets: fingers on the buttons' centres and keys, never calls into the managers. One long
// walk goes from the garage to a race ridden by the autopilot and back, and finds the race's
// coins, stars, time and unlock in the menu, buys an engine upgrade with them and finds it
// applied to the bike in the next race; another is a new player's first session, from an empty
// record through the splash, the main page, free coins, the settings (still set when the
// executable starts again), the garage and a race back to the main page, and out through the
// quit question. The keyboard alone walks the garage, and the main page and the settings.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "frontend/Garage_Manager.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SavedRecord.h"
#include "platform/services/ScriptedUrlOpener.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiKeyboardFocus.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "race/Menu_Manager.h"
#include "race/RaceClockText.h"
#include "tests/content/SceneRig.h"
#include "tests/support/RunGame.h"
#include "tests/support/ScriptedAds.h"
#include "tests/support/TempFolder.h"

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
        // Through the splash and the main page, as a player comes to the garage.
        seconds(8.0f);
        tap("SplashCanvas/TapToStart");
        tap("MenuCanvas/MainPage/Buttons/Column/Play");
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
    bool logged(const std::string& line) {
        for (const LogLine& l : rig->engine.log().lines())
            if (l.text == line) return true;
        ADD_FAILURE() << "not logged: " << line;
        return false;
    }
    std::string focused() {
        auto* focus = rig->engine.findFirst<UiKeyboardFocus>();
        return focus && focus->focused() ? focus->focused()->gameObject().name() : "";
    }
    // The focused button with its parent's name, for buttons of one name ("Volume/Down").
    std::string focusedPath() {
        auto* focus = rig->engine.findFirst<UiKeyboardFocus>();
        if (!focus || !focus->focused()) return "";
        const Transform& t = focus->focused()->transform();
        return (t.parent() ? t.parent()->gameObject().name() + "/" : "") + t.gameObject().name();
    }
    // Presses `k` until `path` has the focus, at most `limit` times.
    bool walkTo(Key k, const std::string& path, int limit = 8) {
        for (int i = 0; i < limit && focusedPath() != path; ++i) key(k);
        return focusedPath() == path;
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
        seconds(2.5f);  // an interstitial may cover the second page for two seconds
        tap("ResultHome");
        seconds(2.5f);
        ASSERT_EQ(rig->engine.currentScene(), "Main_Menu");
        EXPECT_FALSE(shown("SplashCanvas")) << "play was pressed in this run: no splash";
        ASSERT_TRUE(shown("MenuCanvas/MainPage/Buttons"));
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
    tap("MenuCanvas/MainPage/Buttons/Column/Play");
    seconds(1.5f);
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

    // The next race rides the upgraded engine: the bike's power and top speed, multiplied. The
    // player rides it himself (the upgrades are the player's bike's, not the autopilot's).
    rig->context.autopilot = false;
    registerScenes(rig->engine, rig->context);
    rig->engine.log().clearCaptured();
    toLevelSelection();
    tap("MenuCanvas/LevelSelection/Levels/Level1");
    for (int f = 0; f < 30 && rig->engine.currentScene() != "Main_Game"; ++f) rig->engine.frame(kFrame);
    ASSERT_EQ(rig->engine.currentScene(), "Main_Game");
    EXPECT_EQ(Player_DB::_Instance()->levelChoice, 1);
    seconds(0.5f);
    // Engine level 1 of the Vento: power 120 x 1.08, top speed 220 x 1.04 (as a float writes
    // it); the brakes are still at level 0.
    EXPECT_TRUE(logged("Multiplied engine power : 129.6"));
    EXPECT_TRUE(logged("Multiplied Top speed    : 228.79999"));
    EXPECT_TRUE(logged("Multiplied brakes power : 8000"));
}

TEST_F(MenuScene, TheKeyboardWalksTheGarageAndEscapeGoesBackOneScreen) {
    open(1000);
    key(Key::Down);
    EXPECT_FALSE(focused().empty()) << "the first key shows the focus";
    // Down to the bottom row, left to its end (one more would climb to the back button), then
    // right to the move-on button.
    for (int i = 0; i < 6; ++i) key(Key::Down);
    for (int i = 0; i < 3 && focused() != "Previous"; ++i) key(Key::Left);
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
    key(Key::Escape);  // out of the garage, back on the main page
    seconds(0.5f);
    EXPECT_FALSE(shown("MenuCanvas/Garage"));
    EXPECT_TRUE(shown("MenuCanvas/MainPage/Buttons"));
}

TEST_F(MenuScene, TheKeyboardWorksTheMainPageAndTheSettingsAndEscapeClosesThem) {
    rig = std::make_unique<test::SceneRig>();
    prefs().writeInt(SavedRecord::FirstRunDone, 1);
    prefs().writeInt(SavedRecord::AdConsent, 1);
    ASSERT_TRUE(rig->load("Main_Menu"));
    const std::string page = "MenuCanvas/MainPage/Buttons/";
    const std::string settings = "MenuCanvas/MainPage/Dialogs/Settings/Panel/";
    seconds(8.0f);
    key(Key::Return);  // the splash's prompt
    ASSERT_TRUE(shown(page + "Column/Play"));

    key(Key::Down);
    EXPECT_FALSE(focused().empty()) << "the first key shows the focus";
    ASSERT_TRUE(walkTo(Key::Up, "Column/Play"));
    ASSERT_TRUE(walkTo(Key::Down, "Column/Settings", 2)) << "settings sit right below play";
    key(Key::Return);
    ASSERT_TRUE(shown(settings));
    // The volume two steps down, on its own row across from the switches.
    for (int i = 0; i < 6; ++i) {
        key(Key::Up);
        const UiButton* f = rig->engine.findFirst<UiKeyboardFocus>()->focused();
        ASSERT_TRUE(f && f->transform().isChildOf(at(settings)->transform()))
            << "the focus left the settings for the page under them: " << focusedPath();
    }
    ASSERT_TRUE(walkTo(Key::Right, "Volume/Down", 4)) << focusedPath();
    key(Key::Return);
    key(Key::Return);
    EXPECT_EQ(text(settings + "Volume/Value"), "80%");
    EXPECT_EQ(prefs().readInt(PlayerSettings::VolumeKey), 80);

    // Across to the switches and down their column to the touch buttons' switch.
    for (int i = 0; i < 3; ++i) key(Key::Left);
    ASSERT_TRUE(walkTo(Key::Up, "Panel/MusicSwitch", 5)) << focusedPath();
    ASSERT_TRUE(walkTo(Key::Down, "Panel/TouchButtonsSwitch", 6)) << focusedPath();
    key(Key::Return);
    EXPECT_EQ(prefs().readInt(PlayerSettings::TouchButtonsKey), 1);
    ASSERT_TRUE(walkTo(Key::Down, "Panel/Done", 2)) << focusedPath();

    // Escape closes the settings, then asks before leaving the game; "keep riding" stays.
    key(Key::Escape);
    seconds(0.5f);
    EXPECT_FALSE(shown(settings));
    ASSERT_TRUE(shown(page + "Column/Play"));
    key(Key::Escape);
    ASSERT_TRUE(shown("MenuCanvas/MainPage/Dialogs/QuitQuestion"));
    key(Key::Down);
    ASSERT_TRUE(walkTo(Key::Right, "Panel/No", 2)) << focusedPath();
    key(Key::Return);
    seconds(0.5f);
    EXPECT_FALSE(shown("MenuCanvas/MainPage/Dialogs/QuitQuestion"));
    EXPECT_TRUE(shown(page + "Column/Play"));
    EXPECT_EQ(prefs().readInt(PlayerSettings::TouchButtonsKey), 1) << "kept after the settings closed";
}

TEST_F(MenuScene, ANewPlayersFirstSessionFromTheSplashToARaceAndOutThroughTheQuitQuestion) {
    const test::TempFolder data;
    GameContext c;
    c.autopilot = true;
    rig = std::make_unique<test::SceneRig>(c, RenderMode::Headless, 1280, 720, data.path());
    // The ad networks as a test scripts them, under the real advertising layer.
    test::ScriptedAds ads = test::ScriptedAds::install(rig->engine);
    ScriptedUrlOpener& browser = rig->engine.addSystemAs<UrlOpener>(std::make_unique<ScriptedUrlOpener>());
    prefs().writeInt(SavedRecord::AdConsent, 1);  // answered: no consent prompt over the splash
    ASSERT_TRUE(rig->load("Main_Menu"));
    const std::string page = "MenuCanvas/MainPage/Buttons/";
    const std::string settings = "MenuCanvas/MainPage/Dialogs/Settings/Panel/";

    // The splash: the wheel spins up and down, then the prompt.
    seconds(2.0f);
    EXPECT_TRUE(shown("SplashCanvas"));
    EXPECT_FALSE(shown("MenuCanvas/MainPage"));
    EXPECT_FALSE(shown("SplashCanvas/TapToStart"));
    seconds(6.0f);
    tap("SplashCanvas/TapToStart");
    EXPECT_FALSE(shown("SplashCanvas"));
    ASSERT_TRUE(shown(page + "Column/Play"));
    EXPECT_EQ(text(page + "Coins/Balance"), "200") << "the first-run coins";

    // Free coins: a video watched to the end pays, a skipped one does not, none at all shows
    // the notice.
    const struct {
        std::optional<VideoShowResult> ending;  // none: no network has a video
        const char* balance;
        bool notice;
    } videos[] = {{VideoShowResult::Finished, "400", false}, {VideoShowResult::Skipped, "400", false},
                  {std::nullopt, "400", true}};
    for (const auto& v : videos) {
        if (v.ending) ads.video->autoAnswer = v.ending;
        else ads.noneReady();
        tap(page + "Column/FreeCoins");
        seconds(0.5f);
        EXPECT_EQ(shown("MenuCanvas/MainPage/Dialogs/VideoNotAvailable"), v.notice);
        seconds(6.0f);  // the notice's five seconds
        EXPECT_FALSE(ads.layer->showing());
        EXPECT_EQ(text(page + "Coins/Balance"), v.balance);
    }
    EXPECT_EQ(prefs().readInt(SavedRecord::PendingReward), 2);
    tap(page + "Column/MoreGames");
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://skidline.example/games"});

    // Every setting changed once.
    tap(page + "Column/Settings");
    ASSERT_TRUE(shown(settings));
    EXPECT_EQ(text(settings + "Volume/Value"), "100%");
    EXPECT_EQ(text(settings + "RenderScale/Value"), "AUTO");
    for (const char* control : {"MusicSwitch", "SoundSwitch", "Tilt", "MEDIUM", "FullscreenSwitch", "TouchButtonsSwitch"})
        tap(settings + control);
    for (int i = 0; i < 3; ++i) tap(settings + "Volume/Down");
    for (int i = 0; i < 2; ++i) tap(settings + "RenderScale/Up");
    for (int i = 0; i < 5; ++i) tap(settings + "TiltSensitivity/Up");
    EXPECT_EQ(text(settings + "Volume/Value"), "70%");
    EXPECT_EQ(text(settings + "RenderScale/Value"), "75%");
    EXPECT_EQ(text(settings + "TiltSensitivity/Value"), "150%");
    EXPECT_FLOAT_EQ(rig->engine.system<AudioSystem>()->listener().masterVolume(), 0.7f);
    EXPECT_FALSE(shown("MenuMusic")) << "music off";
    tap(settings + "Done");
    EXPECT_FALSE(shown(settings));

    // The executable, started again on the same record, runs with all of it.
    const std::string report = (data / "report.json").string();
    ASSERT_EQ(test::runGame("--headless --frames 30 --data-dir " + data.path().string() + " --report " + report), 0);
    std::ifstream in(report);
    const nlohmann::json menu = nlohmann::json::parse(in).at("menu");
    EXPECT_EQ(menu.at("screen"), "splash") << "a new run of the app opens on the splash";
    EXPECT_EQ(menu.at("coins"), 400);
    EXPECT_EQ(menu.at("settings"), nlohmann::json({{"music", false}, {"sound", false}, {"controls", "tilt"},
                                                   {"volumePercent", 70}, {"graphics", "medium"},
                                                   {"renderScalePercent", 75}, {"tiltPercent", 150},
                                                   {"fullscreen", true}, {"touchButtons", true}}));

    // Play: the garage, level 0 ridden by the autopilot, and back on the main page.
    tap(page + "Column/Play");
    seconds(3.0f);  // the level interstitial
    ASSERT_TRUE(shown("MenuCanvas/Garage"));
    EXPECT_FALSE(shown(page + "Column")) << "the main page hides under the garage";
    toLevelSelection();
    tap("MenuCanvas/LevelSelection/Levels/Level0");
    for (int f = 0; f < 30 && rig->engine.currentScene() != "Main_Game"; ++f) rig->engine.frame(kFrame);
    ASSERT_EQ(rig->engine.currentScene(), "Main_Game");
    raceAndReturn();
    ASSERT_TRUE(won) << "the autopilot wins the first level";
    EXPECT_EQ(text(page + "Coins/Balance"), std::to_string(400 + earned));
    tap(page + "Column/Play");
    seconds(3.0f);
    toLevelSelection();
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Levels/Level1/Padlock")) << "the win opened level 1";
    tap("MenuCanvas/LevelSelection/BackButton");
    seconds(0.5f);
    tap("MenuCanvas/Garage/GarageUI/BackButton");  // rider selection -> overview
    seconds(1.5f);
    tap("MenuCanvas/Garage/GarageUI/BackButton");  // out of the garage
    seconds(0.5f);
    ASSERT_TRUE(shown(page + "Column"));

    // Out through the quit question.
    tap(page + "Column/Quit");
    ASSERT_TRUE(shown("MenuCanvas/MainPage/Dialogs/QuitQuestion"));
    EXPECT_FALSE(rig->engine.quitRequested());
    tap("MenuCanvas/MainPage/Dialogs/QuitQuestion/Panel/Yes");
    EXPECT_TRUE(rig->engine.quitRequested());
}

} // namespace
} // namespace skid

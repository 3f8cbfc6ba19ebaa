// The level selection screen: each button's padlock, stars and recorded time from the saved
// record, and the load of the race behind the loading screen.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/Level_Manager.h"
#include "progress/Player_DB.h"

namespace skid {
namespace {

constexpr int kLevels = 3;
// Several steps are needed for the loading bar to be seen at values between empty and full.
constexpr int kRaceSteps = 5;

// Builds a level selection screen of three levels with its saved record, its widgets and a small
// race scene. Passing false leaves "Main_Game" unregistered, so that a load of it fails.
struct LevelRig {
    explicit LevelRig(bool withRace = true) {
        engine.log().setEcho(false);
        engine.log().startCapture();
        prefs = &engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        // A stand-in race scene of several build steps, as the real one has.
        if (withRace) engine.scenes().add("Main_Game", [this](SceneBuild& build) {
            // The steps keep `this`, so a rig must stay where it was built and not be copied or
            // moved.
            for (int k = 0; k < kRaceSteps; ++k) build.step([this] { engine.createObject("RacePiece"); });
        });
        holder = &engine.createObject("Player_DB").addComponent<Player_DB>();
        GameObject& o = engine.createObject("Levels");
        lm = &o.addComponent<Level_Manager>();
        lm->allTips = {"tip one", "tip two"};
        for (int i = 0; i < kLevels; ++i) {
            Level_Manager::levelEntry e = Level_Manager::keysFor(i);
            e.lockImage = &widget<UiImage>("Padlock");
            e.levelNum = &widget<UiText>("Number");
            e.bestTimeText = &widget<UiText>("BestTime");
            // A marker text: if it is still there after a run, the manager did not write a time.
            e.bestTimeText->text = "as designed";
            for (auto& star : e.Stars) star = &widget<UiImage>("Star");
            lm->levelDetails.push_back(e);
        }
        // The rig does not hide the loading screen or the blocker; the tests expect both to be
        // hidden once the manager has run.
        lm->loadingScreen = &engine.createObject("LoadingScreen");
        lm->loadingTipTxt = &widget<UiText>("Tip");
        lm->loadingBar = &widget<UiImage>("Bar");
        lm->blockingIMG = &engine.createObject("Blocking");
    }
    template <class W>
    W& widget(const char* name) {
        return engine.createObject(name).addComponent<W>();
    }
    int starsShown(int level) const {
        int n = 0;
        // An active star adds 1 and a hidden one 0.
        for (const UiImage* s : lm->levelDetails[static_cast<size_t>(level)].Stars) n += s->gameObject().activeSelf();
        return n;
    }

    Engine engine;
    PrefsStore* prefs = nullptr;
    Player_DB* holder = nullptr;
    Level_Manager* lm = nullptr;
};

TEST(LevelButtons, ShowTheRecordsLocksStarsAndTimes) {
    struct Case {
        const char* what;
        std::optional<int> unlock;
        std::optional<int> stars;
        std::optional<float> time;
        bool unlocked;
        int starsShown;
        const char* timeText;
    };
    // Level 1 of the rig, under every record the game can meet.
    const Case cases[] = {
        {"empty record", {}, {}, {}, false, 0, "-- : -- : --"},
        {"unlocked", 1, 2, 83.5f, true, 2, "01 : 23 : 50"},
        {"unlock key 2", 2, 0, 0.0f, false, 0, "-- : -- : --"},
        {"stars above 3", 1, 7, 45.678f, true, 3, "00 : 45 : 67"},
        {"negative stars", 1, -2, 9.5f, true, 0, "00 : 09 : 50"},
        {"negative time", 1, 3, -4.0f, true, 3, "as designed"},
    };
    for (const Case& c : cases) {
        LevelRig r;
        // An empty optional leaves its key unwritten, which is a different case from writing 0.
        // The writes come before the first run because that is when the buttons are filled in.
        if (c.unlock) r.prefs->writeInt(SavedRecord::levelUnlockKey(1), *c.unlock);
        if (c.stars) r.prefs->writeInt(SavedRecord::levelStarsKey(1), *c.stars);
        if (c.time) r.prefs->writeFloat(SavedRecord::levelBestTimeKey(1), *c.time);
        r.engine.run(1);
        const auto& e = r.lm->levelDetails[1];
        EXPECT_EQ(e.isUnlocked, c.unlocked) << c.what;
        EXPECT_EQ(e.lockImage->gameObject().activeSelf(), !c.unlocked) << c.what;
        EXPECT_EQ(e.levelNum->gameObject().activeSelf(), c.unlocked) << c.what;
        EXPECT_EQ(r.starsShown(1), c.starsShown) << c.what;
        EXPECT_EQ(e.bestTimeText->text, c.timeText) << c.what;
    }
    LevelRig fresh;
    fresh.prefs->writeInt(SavedRecord::levelUnlockKey(0), 0);
    fresh.engine.run(1);
    EXPECT_TRUE(fresh.lm->levelDetails[0].isUnlocked) << "level 0 is always open, whatever its key";
    EXPECT_EQ(fresh.lm->levelDetails[0].bestTimeText->text, "-- : -- : --");
    EXPECT_FALSE(fresh.lm->levelDetails[2].isUnlocked);
}

TEST(LevelSelection, ALockedOrMissingLevelChoosesNothing) {
    LevelRig r;
    r.engine.run(1);
    r.holder->levelChoice = 0;
    // Level 2 exists but is locked in an empty record; -1, 3 and 99 lie outside 0 ... 2. The
    // frames that follow give a wrongly started load time to show itself.
    for (int level : {2, -1, kLevels, 99}) r.lm->ApplyLevel(level);
    r.engine.run(3);
    EXPECT_EQ(r.holder->levelChoice, 0);
    EXPECT_FALSE(r.lm->loadingScreen->activeSelf());
    EXPECT_FALSE(r.lm->blockingIMG->activeSelf());
    EXPECT_EQ(r.engine.currentScene(), "");
}

TEST(LevelSelection, TheBarFollowsTheLoadAndReachesOneOnlyWithTheRaceBuilt) {
    LevelRig r;
    r.prefs->writeInt(SavedRecord::levelUnlockKey(1), 1);
    r.engine.run(1);
    r.lm->ApplyLevel(1);
    EXPECT_EQ(r.holder->levelChoice, 1);
    EXPECT_TRUE(r.lm->loadingScreen->activeSelf());
    EXPECT_TRUE(r.lm->blockingIMG->activeSelf());
    const std::string tip = r.lm->loadingTipTxt->text;
    EXPECT_TRUE(tip == "tip one" || tip == "tip two") << tip;
    // Level 0 is always open, so the load already running is the only thing that can refuse this
    // press.
    r.lm->ApplyLevel(0);  // a second press while the first load runs
    EXPECT_EQ(r.holder->levelChoice, 1);

    std::set<float> shown;
    // The test keeps its own handle to the load, so that it can still read the progress after the
    // race has replaced the selection screen.
    auto progress = r.lm->ao;
    ASSERT_TRUE(progress);
    // Starting below zero lets a first fill of 0 pass the check against going back.
    float last = -1.0f;
    // `done` is tested before the bar is read, so the old screen's widgets are not touched once
    // the race is in.
    while (!progress->done) {
        const float fill = r.lm->loadingBar->fillAmount;
        EXPECT_LT(fill, 1.0f) << "the race is not there yet";
        EXPECT_GE(fill, last) << "the bar never goes back";
        last = fill;
        shown.insert(fill);
        r.engine.run(1);
    }
    EXPECT_GE(shown.size(), 4u) << "the bar moved with every build step";
    EXPECT_FLOAT_EQ(progress->progress, 1.0f);
    EXPECT_EQ(r.engine.currentScene(), "Main_Game");
    EXPECT_NE(r.engine.find("RacePiece"), nullptr);
    EXPECT_EQ(Player_DB::_Instance()->levelChoice, 1) << "the choice crosses into the race";
}

TEST(LevelSelection, AFailedLoadGivesTheScreenBack) {
    LevelRig r(false);  // no race scene to load
    r.engine.run(1);
    // Level 0 is open, so the load does begin and fails for want of a scene. The manager then
    // hides both covers and drops the handle.
    r.lm->ApplyLevel(0);
    r.engine.run(4);
    EXPECT_FALSE(r.lm->loadingScreen->activeSelf());
    EXPECT_FALSE(r.lm->blockingIMG->activeSelf());
    EXPECT_FALSE(r.lm->ao);
}

} // namespace
} // namespace skid

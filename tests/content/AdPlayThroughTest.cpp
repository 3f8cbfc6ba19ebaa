// Rewarded videos played through the real scenes over the desktop ad networks, each path with
// the networks set to complete their ads, to skip them, to fail them and to be unavailable:
// a doubled race reward, extra time in a timed-out checkpoint race, a bike trial from the
// garage and the free coins of the main menu's call point. After each, the saved record agrees
// with what the screen tells the player, and control is back within the ad's length.
#include <gtest/gtest.h>

#include <string>

#include "app/DesktopAdWiring.h"
#include "frontend/AdPlacements.h"
#include "frontend/Garage_Bike_Stats.h"
#include "frontend/Garage_Manager.h"
#include "frontend/Info_Prompter.h"
#include "frontend/SavedRecord.h"
#include "platform/services/DesktopAdSettings.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "race/Menu_Manager.h"
#include "race/Rank_Manager.h"
#include "tests/content/SceneRig.h"

namespace skid {
namespace {

// The step untilNoAd advances the engine by, and the unit its time limit is counted in.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLoadSeconds = 0.2f;
constexpr float kAdSeconds = 1.0f;

// Four ways a request can end, which the tests expect to fall into three results: Complete shows
// an ad and pays, Skip shows one and pays nothing, and Fail and Unavailable show none and bring up
// the notice that no video is available.
enum class Networks { Complete, Skip, Fail, Unavailable };
const char* nameOf(Networks n) {
    switch (n) {
        case Networks::Complete: return "complete";
        case Networks::Skip: return "skip";
        case Networks::Fail: return "fail";
        case Networks::Unavailable: return "unavailable";
    }
    return "?";
}
constexpr Networks kAll[] = {Networks::Complete, Networks::Skip, Networks::Fail, Networks::Unavailable};

DesktopAdSettings settingsFor(Networks n) {
    DesktopAdBehaviour b;
    b.loadSeconds = kLoadSeconds;
    b.adSeconds = kAdSeconds;
    // Unavailable differs from Complete in this flag alone: its outcome below falls through to
    // Completed.
    b.available = n != Networks::Unavailable;
    b.outcome = n == Networks::Skip ? DesktopAdOutcome::Skipped
                : n == Networks::Fail ? DesktopAdOutcome::Failed
                                      : DesktopAdOutcome::Completed;
    DesktopAdSettings s;
    // All four get the same behaviour, so the result of a request does not depend on which of them
    // serves it.
    s.main = s.video = s.extra = s.mediation = b;
    return s;
}

class AdPlayThrough : public testing::Test {
protected:
    // The ad networks and the saved answers have to be in place before the scene loads, since the
    // scene starts up with them. With no consent saved, the main menu would open with its consent
    // prompt.
    void open(const std::string& scene, Networks n, int level = 0) {
        GameContext c;
        c.level = level;
        rig = std::make_unique<test::SceneRig>(c);
        DesktopAdWiring::install(rig->engine, settingsFor(n));
        prefs().writeInt(SavedRecord::FirstRunDone, 1);
        prefs().writeInt(SavedRecord::AdConsent, 1);
        ASSERT_TRUE(rig->load(scene));
        rig->seconds(0.5f);
        ads = rig->engine.system<AdPlacements>();
    }
    // The loops reset the rig themselves at the end of each pass; this catches a pass that a
    // failed ASSERT left early.
    void TearDown() override { rig.reset(); }

    PrefsStore& prefs() { return *rig->engine.system<PrefsStore>(); }
    // A missing object counts as hidden. A wrong path is still noticed, because the Fail and
    // Unavailable passes expect true.
    bool shown(const std::string& path) {
        GameObject* o = rig->at(path);
        return o && o->activeInHierarchy();
    }
    // Frames until no ad is on screen; fails when that takes longer than any ad may last.
    // Whether an ad was up at the start: one is, unless the networks fail or have none.
    void untilNoAd(Networks n) {
        const char* what = nameOf(n);
        EXPECT_EQ(ads->showing(), n == Networks::Complete || n == Networks::Skip) << what << ": the ad on screen";
        // The limit is load time plus ad time plus 0.2 s of slack: 1.4 s at 60 frames a second,
        // about 84 frames. When no ad came up, the loop below does not run at all.
        const int most = static_cast<int>((kLoadSeconds + kAdSeconds + 0.2f) / kFrame);
        int frames = 0;
        while (ads->showing() && frames <= most) {
            rig->engine.frame(kFrame);
            ++frames;
        }
        EXPECT_FALSE(ads->showing()) << what << ": the ad is still up after " << frames << " frames";
        rig->engine.frame(kFrame);  // the news of its end is told
        EXPECT_FALSE(rig->engine.system<AudioSystem>()->listener().paused()) << what << ": the sound is back";
    }

    std::unique_ptr<test::SceneRig> rig;
    // Borrowed from the rig's engine and fetched anew by open(), so it must not be used after
    // rig.reset().
    AdPlacements* ads = nullptr;
};

TEST_F(AdPlayThrough, ARaceRewardDoubledByAVideo) {
    for (Networks n : kAll) {
        open("Main_Game", n, 1);
        rig->seconds(3.7f);  // past "GO!"
        Menu_Manager* mm = Menu_Manager::instance;
        ASSERT_NE(mm, nullptr);
        mm->gameObject().getComponent<Rank_Manager>()->passedTime = 25.0f;  // time left: a win
        mm->ShowGameOverScreen();
        // Read before the video is watched, so it is the undoubled reward the saved money is
        // compared with.
        const int total = mm->outcome()->total();
        rig->seconds(1.0f);
        rig->tap("Continue");  // on to the second page, with the race interstitial
        // The interstitial has to be gone before the reward button is tapped. It pays nothing
        // whatever its outcome.
        untilNoAd(n);
        rig->tap("DoubleReward");
        untilNoAd(n);
        // With a total of 500, a completed video leaves 1000 saved; the other three outcomes leave
        // 500.
        const bool paid = n == Networks::Complete;
        EXPECT_EQ(prefs().readInt(SavedRecord::Money), paid ? 2 * total : total) << nameOf(n);
        EXPECT_EQ(mm->totalText->text, std::to_string(prefs().readInt(SavedRecord::Money))) << nameOf(n);
        EXPECT_EQ(mm->videoAdUnavailUI->activeSelf(), n == Networks::Fail || n == Networks::Unavailable) << nameOf(n);
        EXPECT_EQ(mm->rewardAdsDoubleBTN->interactable, !paid) << nameOf(n) << ": it can be tried again";
        // Without this, open() would build the next rig while the old one was still alive, as the
        // assignment destroys the old one last. Menu_Manager::instance is shared between them.
        rig.reset();
    }
}

TEST_F(AdPlayThrough, ExtraTimeInATimedOutCheckpointRace) {
    for (Networks n : kAll) {
        open("Main_Game", n, 1);
        rig->seconds(3.7f);
        Menu_Manager* mm = Menu_Manager::instance;
        Rank_Manager* rm = mm->gameObject().getComponent<Rank_Manager>();
        // Despite its name this is the time left. 0.01 s is less than one frame, so the clock runs
        // out during the next 0.1 s.
        rm->passedTime = 0.01f;
        rig->seconds(0.1f);
        ASSERT_TRUE(mm->offerShown()) << nameOf(n);
        rig->tap("WatchVideo");
        untilNoAd(n);
        if (n == Networks::Complete) {
            EXPECT_FALSE(mm->offerShown());
            EXPECT_EQ(rig->engine.timeScale(), 1.0f);
            // The tolerance covers the moment the race clock has already run since the reward,
            // such as the extra frame at the end of untilNoAd.
            EXPECT_NEAR(rm->passedTime, 15.0f, 0.1f) << "the clock the player sees";
        } else {
            EXPECT_TRUE(mm->offerShown()) << nameOf(n) << ": the offer stays";
            EXPECT_EQ(rig->engine.timeScale(), 0.0f);
            // A player who skipped the video was given one, so he sees no notice, but he gets no
            // time either.
            EXPECT_EQ(mm->videoAdUnavailUI->activeSelf(), n != Networks::Skip) << nameOf(n);
            rig->tap("Decline");
            ASSERT_TRUE(mm->raceOver());
            EXPECT_EQ(mm->victoryText->text, "YOU LOST!");
        }
        EXPECT_EQ(prefs().readInt(SavedRecord::Money), 0) << nameOf(n) << ": time, not coins";
        // The code stays saved after all four outcomes, so its value alone does not tell whether
        // the reward was paid.
        EXPECT_EQ(prefs().readInt(SavedRecord::PendingReward), static_cast<int>(RewardCode::ExtraTime));
        rig.reset();
    }
}

TEST_F(AdPlayThrough, ABikeTrialFromTheGarage) {
    for (Networks n : kAll) {
        open("Main_Menu", n);
        rig->toGarage();
        Garage_Manager* g = rig->engine.findFirst<Garage_Manager>();
        ASSERT_NE(g, nullptr);
        rig->tap("MenuCanvas/Garage/GarageUI/Next");
        rig->seconds(0.3f);
        ASSERT_TRUE(g->currentBike->lockedInitially) << "the second bike is for sale";
        // Noted before the trial is asked for, to check below that the choice stays on this bike
        // whether or not it is lent.
        const int bike = g->currentBikeIndex;
        rig->tap("MenuCanvas/Garage/GarageUI/TrialButton");
        rig->tap("MenuCanvas/Garage/TrialPrompt/Panel/Yes");
        untilNoAd(n);
        const bool lent = n == Networks::Complete;
        // A paid trial moves on to choosing the rider; otherwise the player is left at the garage
        // overview.
        EXPECT_EQ(g->currentPos, lent ? Garage_Manager::kRiderSelection : Garage_Manager::kOverview) << nameOf(n);
        EXPECT_EQ(Info_Prompter::myInfoPrompterInstance()->bikeTrialUsed, lent) << nameOf(n);
        EXPECT_EQ(Player_DB::_Instance()->bikeChoice, bike);
        EXPECT_TRUE(g->currentBike->lockedInitially) << "lent, not given";
        EXPECT_EQ(prefs().readInt(SavedRecord::Money), 0);
        EXPECT_EQ(shown("MenuCanvas/Garage/VideoUnavailable"), n == Networks::Fail || n == Networks::Unavailable)
            << nameOf(n);
        rig.reset();
    }
}

TEST_F(AdPlayThrough, FreeCoinsFromTheMainPage) {
    const std::string page = "MenuCanvas/MainPage/";
    for (Networks n : kAll) {
        open("Main_Menu", n);
        rig->toMainPage();
        rig->tap(page + "Buttons/Column/FreeCoins");
        untilNoAd(n);
        rig->seconds(0.1f);
        // The balance starts from nothing in each pass, so the payment is also the whole sum, both
        // saved and on screen.
        const int coins = n == Networks::Complete ? 200 : 0;
        EXPECT_EQ(prefs().readInt(SavedRecord::Money), coins) << nameOf(n);
        EXPECT_EQ(rig->at(page + "Buttons/Coins/Balance")->getComponent<UiText>()->text, std::to_string(coins));
        EXPECT_EQ(shown(page + "Dialogs/VideoNotAvailable"), n == Networks::Fail || n == Networks::Unavailable)
            << nameOf(n);
        rig.reset();
    }
}

} // namespace
} // namespace skid

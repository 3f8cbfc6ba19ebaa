// What completed videos pay: the pending code once per video on every network, nothing for a
// skipped or failed one or for a second report of the same video, once however often scenes
// load, once on return for a video that ended in the background, nothing for a code without
// a reward. The sound is back after every outcome.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ads/MediationRewardedVideo.h"
#include "ads/mainAdsManager.h"
#include "frontend/Info_Prompter.h"
#include "tests/ads/AdRig.h"

namespace skid {
namespace {

enum class End { Watched, WatchedTwice, Closed, Failed, Throws };

// Only `network` has a video; the player asks for free coins and the video ends as `end`.
using Play = std::function<void(test::AdRig&, End)>;

void onlyVideo(test::AdRig& r, End end) {
    r.ads.mediation->rewardedAvailable = false;
    r.ads.main->rewarded.loaded = false;
    r.ads.video->throwOnShow = end == End::Throws;
    r.ask(RewardCode::FreeCoins);
    if (end == End::Throws) return;
    EXPECT_TRUE(r.paused()) << "the sound is paused while the video plays";
    r.ads.video->answer(end == End::Closed   ? VideoShowResult::Skipped
                        : end == End::Failed ? VideoShowResult::Failed
                                             : VideoShowResult::Finished);
    if (end == End::WatchedTwice) r.ads.video->answerAgain();
}

void onlyMediation(test::AdRig& r, End end) {
    r.ads.video->rewardedReady = false;
    r.ads.main->rewarded.loaded = false;
    r.ads.mediation->throwOnShow = end == End::Throws;
    r.ask(RewardCode::FreeCoins);
    if (end == End::Throws) return;
    EXPECT_TRUE(r.paused());
    if (end == End::Failed) r.ads.mediation->failRewarded(MediationError{520, "expired"});
    else r.ads.mediation->finishRewarded(end != End::Closed);
    if (end == End::WatchedTwice) r.ads.mediation->rewardedVideoRewarded.emit(MediationReward{"coins", 1});
}

void onlyMain(test::AdRig& r, End end) {
    r.ads.video->rewardedReady = false;
    r.ads.mediation->rewardedAvailable = false;
    r.ads.main->throwOnShow = end == End::Throws;
    r.ask(RewardCode::FreeCoins);
    if (end == End::Throws) return;
    EXPECT_TRUE(r.paused());
    // The main network has no failure of its own: a video that cannot play closes unwatched.
    r.ads.main->rewarded.finish(end == End::Watched || end == End::WatchedTwice);
    if (end == End::WatchedTwice) r.ads.main->rewarded.rewarded.emit(AdReward{"coins", 1.0});
}

TEST(AdRewards, EachCompletedVideoPaysItsCodeOnceAndNothingElsePays) {
    const struct {
        const char* network;
        Play play;
    } networks[] = {{"video", onlyVideo}, {"mediation", onlyMediation}, {"main", onlyMain}};
    const struct {
        End end;
        int coins;
        bool notice;
    } ends[] = {{End::Watched, 200, false}, {End::WatchedTwice, 200, false}, {End::Closed, 0, false},
                {End::Failed, 0, false}, {End::Throws, 0, true}};
    for (const auto& n : networks) {
        for (const auto& e : ends) {
            test::AdRig r;
            n.play(r, e.end);
            r.run(2);
            const char* what = n.network;
            EXPECT_EQ(r.coins(), e.coins) << what << " " << static_cast<int>(e.end);
            EXPECT_FALSE(r.paused()) << what << " " << static_cast<int>(e.end) << ": the sound is back";
            // A failed show tells the player there is no video; the main network has no failure
            // of its own (its video closes unwatched).
            const bool notice = e.notice || (e.end == End::Failed && std::string(what) != "main");
            EXPECT_EQ(r.logged("No rewarded video can be shown"), notice) << what << " " << static_cast<int>(e.end);
        }
    }
}

// Fault of the text: the main network's one rewarded-video object carried the handlers of
// both units, and gained them again with every request, so code 2 paid 400.
TEST(AdRewards, TheMainNetworksOneVideoPaysOnceHoweverOftenScenesLoad) {
    test::AdRig r;
    for (int load = 0; load < 3; ++load) r.reload();
    EXPECT_EQ(r.ads.main->rewarded.rewarded.listeners(), 1u);
    EXPECT_EQ(r.ads.mediation->rewardedVideoRewarded.listeners(), 1u) << "the old scenes' adapters took theirs along";
    EXPECT_EQ(r.ads.mediation->interstitialClosed.listeners(), 1u);
    onlyMain(r, End::Watched);
    EXPECT_EQ(r.coins(), 200);
    EXPECT_TRUE(r.logged("HandleRewardDouble event received for coins")) << "the object was last loaded for the double unit";
    EXPECT_TRUE(r.ads.main->rewarded.isLoaded()) << "loaded again after its close";
    onlyMain(r, End::Watched);
    EXPECT_EQ(r.coins(), 400) << "a second video pays again";
}

// Faults of the text: a failed load of the main network's video showed the no-video notice
// and resumed the sound whether or not anybody had asked for a video, and the unit was not
// asked for again until a video had been shown.
TEST(AdRewards, AFailedMainNetworkLoadWaitsQuietlyForTheNextRequest) {
    test::AdRig r;
    r.ads.video->rewardedReady = false;
    r.ads.mediation->rewardedAvailable = false;
    r.ads.main->rewarded.loaded = false;
    r.ads.main->fill = false;
    r.ads.main->rewarded.failedToLoad.emit("No fill");
    EXPECT_TRUE(r.logged("HandleRewardDoublFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(r.logged("No rewarded video can be shown")) << "nobody asked";
    const size_t loads = r.ads.main->rewarded.loads.size();
    r.ask(RewardCode::FreeCoins);
    EXPECT_TRUE(r.logged("Reward based video ad is not ready yet"));
    EXPECT_TRUE(r.logged("No rewarded video can be shown"));
    ASSERT_EQ(r.ads.main->rewarded.loads.size(), loads + 1) << "asked again, for next time";
    EXPECT_EQ(r.ads.main->rewarded.loadUnits.back(), r.settings.rewardedUnit) << "the unit code 2 wants";
}

TEST(AdRewards, AVideoThatEndsWhileTheGameIsInTheBackgroundPaysOnceOnReturn) {
    test::AdRig r;
    r.ask(RewardCode::FreeCoins);
    r.engine.setAppPaused(true);
    r.ads.video->answer(VideoShowResult::Finished);
    r.ads.video->answerAgain();
    r.run(2);
    EXPECT_EQ(r.coins(), 0) << "nothing happens behind the player's back";
    EXPECT_EQ(r.ads.mediation->pauses, std::vector<bool>{true}) << "the mediation service is told";
    r.engine.setAppPaused(false);
    r.run(2);
    EXPECT_EQ(r.coins(), 200);
    r.engine.setAppPaused(true);
    r.engine.setAppPaused(false);
    EXPECT_EQ(r.coins(), 200) << "paid once";
}

TEST(AdRewards, ASecondRequestWhileAVideoPlaysChangesNeitherTheVideoNorItsReward) {
    test::AdRig r;
    r.ask(RewardCode::FreeCoins);
    r.ask(RewardCode::ExtraTime);
    EXPECT_EQ(r.prefs->readInt(SavedRecord::PendingReward), static_cast<int>(RewardCode::FreeCoins));
    EXPECT_EQ(r.ads.mediation->rewardedShows, 0) << "no second network's video over the first";
    r.ads.video->answer(VideoShowResult::Finished);
    EXPECT_EQ(r.coins(), 200);
}

TEST(AdRewards, CodesWithoutARewardPayNothingAndATrialNeedsAGarage) {
    for (int code : {0, 9, -3, 3}) {
        test::AdRig r([](PrefsStore& p) { p.writeInt(SavedRecord::Money, 50); });
        Info_Prompter& flags = r.engine.createObject("Info_Prompter").addComponent<Info_Prompter>();
        r.run(1);
        r.prefs->writeInt(SavedRecord::PendingReward, code);
        r.manager->RewardedAd();
        r.ads.video->answer(VideoShowResult::Finished);
        r.run(1);
        EXPECT_EQ(r.coins(), 50) << code;
        EXPECT_FALSE(flags.bikeTrialUsed) << code << ": no garage took a bike, so no trial is pending";
        EXPECT_FALSE(r.paused()) << code;
        r.engine.destroy(flags.gameObject());
        r.run(1);
    }
}

} // namespace
} // namespace skid

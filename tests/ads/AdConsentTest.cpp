// The player's consent answer: what each stored answer makes the game tell and ask the
// networks, the answers given at either prompt, the development reset, and what is never
// written to the log. Also the sound around interstitials and a changed ad unit.
#include <gtest/gtest.h>

#include <optional>

#include "ads/MyAppStart.h"
#include "ads/mainAdsManager.h"
#include "tests/ads/AdRig.h"

namespace skid {
namespace {

std::string npaOfLastRequest(const test::AdRig& r) {
    const auto& loads = r.ads.main->rewarded.loads;
    if (loads.empty()) return "none";
    auto it = loads.back().extras.find("npa");
    return it == loads.back().extras.end() ? "missing" : it->second;
}

// Faults of the text: an answer not given yet counted as consent, and the advertiser
// identifier was logged and passed on without it.
TEST(AdConsent, EachStoredAnswerIsWhatTheNetworksAreToldAndAsked) {
    const struct {
        std::optional<int> stored;
        bool prompt;
        bool consent;
        const char* npa;
        bool untoldAsked;  // the video and the extra network
        int storedAfter;
    } rows[] = {
        {std::nullopt, true, false, "1", true, 0}, {0, true, false, "1", true, 0},  {1, false, true, "0", true, 1},
        {2, false, false, "1", false, 2},          {7, false, false, "1", false, 7}, {-1, true, false, "1", true, -1},
    };
    for (const auto& row : rows) {
        test::AdRig r([&](PrefsStore& p) {
            if (row.stored) p.writeInt(SavedRecord::AdConsent, *row.stored);
        });
        const std::string what = row.stored ? std::to_string(*row.stored) : "absent";
        EXPECT_EQ(r.promptShown(), row.prompt) << what;
        ASSERT_FALSE(r.ads.mediation->consents.empty()) << what;
        EXPECT_EQ(r.ads.mediation->consents.back(), row.consent) << what;
        EXPECT_EQ(r.ads.mediation->userIds, row.consent ? std::vector<std::string>{r.ads.mediation->advertiser}
                                                        : std::vector<std::string>{})
            << what << ": the advertiser identifier only with consent";
        EXPECT_EQ(r.ads.mediation->inits, std::vector<std::string>{r.settings.mediationAppKey}) << what;
        EXPECT_EQ(npaOfLastRequest(r), row.npa) << what;
        EXPECT_EQ(r.ads.main->rewarded.loads.back().testDevices, std::vector<std::string>{"SIMULATOR"});
        EXPECT_EQ(r.ads.video->isInitialized(), row.untoldAsked) << what;
        EXPECT_EQ(!r.ads.extra->cacheRequests.empty(), row.untoldAsked) << what;
        r.ads.layer->showInterstitial(AdSlot::SecondInterstitial);
        EXPECT_EQ(r.ads.extra->shows, row.untoldAsked ? 1 : 0) << what;
        EXPECT_EQ(r.prefs->readInt(SavedRecord::AdConsent), row.storedAfter) << what;
    }
}

TEST(AdConsent, AnAnswerAtEitherPromptReachesTheMediationServiceAtOnceAndClosesThePrompt) {
    using G = MyAppStart::GDPRConsent;
    const struct {
        bool atVideoManager;
        G answer;
        int stored;
        bool consent;
    } rows[] = {
        {true, G::Deny, 2, false}, {false, G::Deny, 2, false}, {true, G::Accept, 1, true},
        {false, G::Accept, 1, true}, {false, G::Unset, 0, false}, {true, static_cast<G>(9), 2, false},
    };
    for (const auto& row : rows) {
        test::AdRig r;
        ASSERT_TRUE(r.promptShown());
        const int value = static_cast<int>(row.answer);
        if (row.atVideoManager) r.manager->SetGameConsent(value);
        else r.engine.findFirst<MyAppStart>()->SetGameConsent(value);
        EXPECT_EQ(r.prefs->readInt(SavedRecord::AdConsent), row.stored) << value;
        EXPECT_EQ(r.ads.mediation->consents.back(), row.consent) << value << ": told at once";
        EXPECT_FALSE(r.promptShown()) << value;
        r.ads.main->rewarded.finish(false);  // the next request goes out
        EXPECT_EQ(npaOfLastRequest(r), row.consent ? "0" : "1") << value;
    }
    // Withdrawn, the user identifier goes too.
    test::AdRig r([](PrefsStore& p) { p.writeInt(SavedRecord::AdConsent, 1); });
    r.manager->SetGameConsent(static_cast<int>(G::Deny));
    EXPECT_EQ(r.ads.mediation->userIds.back(), "");
    r.ads.layer->showRewardedVideo(RewardCode::FreeCoins);
    EXPECT_TRUE(r.ads.video->shows.empty()) << "the video network is not asked after a denial";
    EXPECT_EQ(r.ads.mediation->rewardedShows, 1);
}

TEST(AdConsent, TheDevelopmentResetAsksAgainAndNoIdentifierIsEverLogged) {
    test::AdRig r([](PrefsStore& p) { p.writeInt(SavedRecord::AdConsent, 1); });
    EXPECT_FALSE(r.promptShown());
    r.prefs->deleteAll();
    r.reload();
    EXPECT_TRUE(r.promptShown()) << "after the reset the prompt comes back";
    // Everything that asks the networks, with an exception thrown in the middle.
    r.ask(RewardCode::FreeCoins);
    r.ads.video->answer(VideoShowResult::Finished);
    r.ads.layer->showInterstitial(AdSlot::RaceInterstitial);
    r.ads.main->throwOnShow = true;
    r.ads.layer->showInterstitial(AdSlot::LevelInterstitial);
    r.engine.setAppPaused(true);
    r.engine.setAppPaused(false);
    for (const std::string& secret :
         {r.ads.mediation->advertiser, r.settings.raceInterstitialUnit, r.settings.levelInterstitialUnit,
          r.settings.rewardedUnit, r.settings.doubleRewardUnit, r.settings.videoGameId, r.settings.mediationAppKey})
        EXPECT_FALSE(r.loggedAnything(secret)) << secret;
    EXPECT_EQ(r.ads.video->initializedWith, std::vector<std::string>{r.settings.videoGameId});
}

TEST(AdSettingsInUse, AChangedUnitIsUsedByTheNextRequest) {
    test::AdRig r;
    mainAdsManager& m = *mainAdsManager::instance;
    m.interAndroidIDPlay = "unit-changed-by-settings";
    r.ads.main->interstitialFor(r.settings.raceInterstitialUnit)->loaded = false;
    r.ads.layer->showInterstitial(AdSlot::RaceInterstitial);
    EXPECT_NE(r.ads.main->interstitialFor("unit-changed-by-settings"), nullptr);
    EXPECT_EQ(r.ads.main->interstitialFor(r.settings.raceInterstitialUnit), nullptr) << "the old one was given back";
}

TEST(AdSound, PausedWhileAnyAdIsUpAndBackAfterEveryEnd) {
    test::AdRig r;
    r.ads.layer->showInterstitial(AdSlot::SecondInterstitial);
    r.run(1);
    EXPECT_TRUE(r.paused()) << "an interstitial pauses the sound too";
    r.ads.extra->close();
    r.run(1);
    EXPECT_FALSE(r.paused());
    // The video ends after its scene was unloaded: nobody of that scene answers, the sound
    // still comes back.
    r.ask(RewardCode::FreeCoins);
    r.reload();
    EXPECT_TRUE(r.paused());
    r.ads.video->answer(VideoShowResult::Skipped);
    r.run(1);
    EXPECT_FALSE(r.paused());
    // The bike trial's video pauses it too.
    r.ads.layer->showBikeTrialVideo();
    EXPECT_TRUE(r.paused());
    r.ads.video->answer(VideoShowResult::Finished);
    r.run(1);
    EXPECT_FALSE(r.paused());
    // A sound the ads did not pause is left paused.
    r.audio->listener().setPaused(true);
    r.run(2);
    EXPECT_TRUE(r.paused());
}

} // namespace
} // namespace skid

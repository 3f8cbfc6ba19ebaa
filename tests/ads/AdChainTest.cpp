// Which network shows each kind of ad request for every combination of ready networks, and
// the no-video notice when none is ready. The chains: rewarded video network -> mediation ->
// main network; race and level interstitials main network -> mediation -> video network's
// default placement; the second interstitial the extra network alone; the bike trial the video
// network alone.
#include <gtest/gtest.h>

#include "ads/mainAdsManager.h"
#include "ads/extra_Ads.h"
#include "tests/ads/AdRig.h"

namespace skid {
namespace {

constexpr const char* kNotice = "No rewarded video can be shown";

struct Ready {
    bool video;      // the video network's placement for the request
    bool mediation;  // the mediation service's ad of the kind
    bool main;       // the main network's ad (rewarded video or the spot's interstitial)
};

void setReady(test::AdRig& r, Ready ready) {
    test::ScriptedAds& a = r.ads;
    a.video->rewardedReady = a.video->defaultReady = ready.video;
    a.mediation->rewardedAvailable = a.mediation->interstitialReady = ready.mediation;
    a.mediation->interstitialFill = false;  // a load during the request fills nothing
    a.main->fill = false;
    a.main->rewarded.loaded = ready.main;
    for (auto& i : a.main->interstitials) i->loaded = ready.main;
}

// Who showed something: "video", "mediation", "main", or "" for nobody.
std::string shower(const test::AdRig& r) {
    const test::ScriptedAds& a = r.ads;
    std::string who;
    const auto add = [&who](bool shown, const char* name) {
        if (shown) who += who.empty() ? name : std::string("+") + name;
    };
    int mainShows = a.main->rewarded.shows;
    for (const auto& i : a.main->interstitials) mainShows += i->shows;
    add(!a.video->shows.empty(), "video");
    add(a.mediation->rewardedShows + a.mediation->interstitialShows > 0, "mediation");
    add(mainShows > 0, "main");
    return who;
}

TEST(AdChain, RewardedVideosWalkFromTheVideoNetworkToTheMainNetworkThenShowTheNotice) {
    const struct {
        Ready ready;
        const char* shows;
    } rows[] = {
        {{true, true, true}, "video"},       {{true, true, false}, "video"},  {{true, false, true}, "video"},
        {{true, false, false}, "video"},     {{false, true, true}, "mediation"}, {{false, true, false}, "mediation"},
        {{false, false, true}, "main"},      {{false, false, false}, ""},
    };
    for (const auto& row : rows) {
        test::AdRig r;
        setReady(r, row.ready);
        r.ask(RewardCode::FreeCoins);
        const std::string who = shower(r);
        EXPECT_EQ(who, row.shows) << row.ready.video << row.ready.mediation << row.ready.main;
        EXPECT_EQ(r.logged(kNotice), who.empty()) << "the notice exactly when nobody shows";
    }
    test::AdRig offline;
    offline.ads.connectivity->reachable = false;
    offline.ask(RewardCode::FreeCoins);
    EXPECT_EQ(shower(offline), "") << "no network is asked without the internet";
    EXPECT_TRUE(offline.logged("Error. Check internet connection!"));
    EXPECT_TRUE(offline.logged(kNotice));
    EXPECT_FALSE(offline.paused());
}

TEST(AdChain, InterstitialsWalkFromTheMainNetworkToTheVideoNetworkAndShowNothingAtTheEnd) {
    const struct {
        Ready ready;
        const char* shows;
    } rows[] = {
        {{true, true, true}, "main"},        {{false, true, true}, "main"},  {{true, false, true}, "main"},
        {{false, false, true}, "main"},      {{true, true, false}, "mediation"}, {{false, true, false}, "mediation"},
        {{true, false, false}, "video"},     {{false, false, false}, ""},
    };
    for (AdSlot slot : {AdSlot::RaceInterstitial, AdSlot::LevelInterstitial}) {
        for (const auto& row : rows) {
            test::AdRig r;
            setReady(r, row.ready);
            r.ads.layer->showInterstitial(slot);
            EXPECT_EQ(shower(r), row.shows) << static_cast<int>(slot) << " " << row.ready.video << row.ready.mediation
                                              << row.ready.main;
            EXPECT_FALSE(r.logged(kNotice)) << "no notice for a missing interstitial";
        }
    }
    test::AdRig r;
    r.ads.layer->showInterstitial(AdSlot::RaceInterstitial);
    EXPECT_TRUE(r.logged("ShowInterAdPlay called"));
    EXPECT_TRUE(r.logged("ShowInterAdPlay show"));
    r.ads.main->interstitialFor(r.settings.raceInterstitialUnit)->close();
    EXPECT_TRUE(r.logged("HandleOnAdClosedPlay  Closed event received"));
    EXPECT_TRUE(r.ads.main->interstitialFor(r.settings.raceInterstitialUnit)->isLoaded()) << "the next one loads at once";
}

TEST(AdChain, TheSecondInterstitialComesFromTheExtraNetworkOnEverySecondReplay) {
    {
        test::AdRig r;
        for (int replay = 1; replay <= 4; ++replay) {
            r.ads.layer->showSecondInterstitialEverySecondCall();
            EXPECT_EQ(r.ads.extra->shows, replay / 2) << "replay " << replay;
            if (r.ads.extra->adShowing()) r.ads.extra->close();
        }
    }
    // One engine at a time: the managers that live for the app's run are the first engine's.
    test::AdRig r;
    r.ads.extra->cached = false;
    r.ads.extra->fill = false;
    r.ads.layer->showInterstitial(AdSlot::SecondInterstitial);
    EXPECT_EQ(r.ads.extra->shows, 0);
    EXPECT_EQ(r.ads.extra->cacheRequests.size(), 2u) << "one at start-up, one for next time";
    EXPECT_EQ(shower(r), "") << "no other network stands in";
}

TEST(AdChain, TheBikeTrialAsksTheVideoNetworkOnlyAndTellsThePlayerWhenItHasNothing) {
    for (bool videoReady : {true, false}) {
        test::AdRig r;
        setReady(r, {videoReady, true, true});
        r.ads.layer->showBikeTrialVideo();
        EXPECT_EQ(shower(r), videoReady ? "video" : "");
        EXPECT_EQ(r.logged(kNotice), !videoReady);
    }
}

} // namespace
} // namespace skid

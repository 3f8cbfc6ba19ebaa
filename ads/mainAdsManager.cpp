#include "ads/mainAdsManager.h"

#include <stdexcept>

#include "ads/AdConsent.h"
#include "ads/AdLayer.h"
#include "ads/MediationInterstitial.h"
#include "ads/Video_Ads_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Survivor.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {

namespace {
constexpr int kChildDirectedUnspecified = -1;
constexpr int kDoubleRewardCode = 1;
} // namespace

const mainAdsManager::Spot mainAdsManager::kPlay{&mainAdsManager::interstitialPlay,
                                                 &mainAdsManager::interAndroidIDPlay,
                                                 &mainAdsManager::playClosed_,
                                                 "ShowInterAdPlay called",
                                                 "ShowInterAdPlay show",
                                                 "ShowInterAdPlay not ready",
                                                 "HandleOnAdClosedPlay  Closed event received"};
const mainAdsManager::Spot mainAdsManager::kLevel{&mainAdsManager::interstitialLevel,
                                                  &mainAdsManager::interAndroidIDLaunch,
                                                  &mainAdsManager::levelClosed_,
                                                  "ShowInterAdLevelCompletion called",
                                                  nullptr,
                                                  "ShowInterAdLevelCompletion not ready",
                                                  "HandleOnAdClosedLevels  Closed event received"};

// ---- Start-up ------------------------------------------------------------------------------

void mainAdsManager::onCreated() { (void)claimSurvivor(instance, *this); }

void mainAdsManager::onDestroy() {
    for (auto* ad : {&interstitialPlay, &interstitialLevel})
        if (*ad) (*ad)->destroy();
    releaseSurvivor(instance, *this);
}

MainAdNetwork* mainAdsManager::network() const { return engine().system<MainAdNetwork>(); }

void mainAdsManager::onStart() {
    // A copy that removed itself still gets its first run before it goes.
    MainAdNetwork* net = network();
    if (instance != this || !net) return;
    net->setAppPauseWhileShowing(true);
    net->setChildDirectedTreatment(kChildDirectedUnspecified);
    rewardBasedVideo = rewardBasedVideoDouble = &net->rewardedVideo();
    MainAdNetwork::RewardedVideo& video = net->rewardedVideo();
    rewardFailed_ = video.failedToLoad.subscribe([this](const std::string& message) {
        // A load nobody is waiting for: the chain asks whether a video is loaded when the
        // player asks for one, so a failure here only waits for the next request.
        log((loadedDouble() ? "HandleRewardDoublFailedToLoad event received with message: "
                            : "HandleRewardBasedVideoFailedToLoad event received with message: ") +
            message);
    });
    rewarded_ = video.rewarded.subscribe([this](const AdReward& reward) {
        if (!std::exchange(rewardDue_, false)) return;
        log((loadedDouble() ? "HandleRewardDouble event received for " : "HandleRewardBasedVideoRewarded event received for ") +
            reward.type);
        Video_Ads_Manager::rewardCompleted(engine(), Video_Ads_Manager::pendingReward(engine()));
    });
    rewardClosed_ = video.closed.subscribe([this] {
        // Closed before its reward, too: the sound comes back, and the unit loads again.
        if (AdLayer* layer = AdLayer::of(engine())) layer->resumeAudio();
        loadRewarded(loadedUnit_);
    });
    // The network's callbacks reach the game on its main loop (MainAdNetwork's promise).
    net->initialize([] {
        if (instance) instance->onInitialized();
    });
}

void mainAdsManager::onInitialized() {
    initialized_ = true;
    log("Initialization complete");
    RequestPlayInterStital();
    RequestLevelsInterStital();
    RequestRewardBasedVideo();
}

AdRequest mainAdsManager::newRequest() const {
    AdRequest r;
    r.testDevices = testDevices;
    const PrefsStore* prefs = engine().system<PrefsStore>();
    r.extras["npa"] = prefs ? AdConsent::npaFlag(*prefs) : "1";
    return r;
}

// ---- Interstitials -------------------------------------------------------------------------

void mainAdsManager::RequestPlayInterStital() { request(kPlay); }
void mainAdsManager::RequestLevelsInterStital() { request(kLevel); }
void mainAdsManager::ShowInterAdPlay() { show(kPlay); }
void mainAdsManager::ShowInterAdLevelCompletion() { show(kLevel); }

void mainAdsManager::request(const Spot& spot) {
    MainAdNetwork* net = network();
    if (!net) return;
    std::shared_ptr<MainAdNetwork::Interstitial>& ad = this->*spot.ad;
    if (ad) ad->destroy();
    ad = net->createInterstitial(this->*spot.unit);
    // So the next one loads as soon as one has been shown. Replacing the subscription from
    // inside its own handler is safe (ServiceEvent).
    this->*spot.closed = ad->closed.subscribe([this, &spot] {
        log(spot.closedLine);
        request(spot);
    });
    ad->load(newRequest());
}

void mainAdsManager::show(const Spot& spot) {
    log(spot.calledLine);
    const std::shared_ptr<MainAdNetwork::Interstitial>& ad = this->*spot.ad;
    if (ad && ad->isLoaded()) {
        if (spot.showLine) log(spot.showLine);
        try {
            ad->show();
            return;
        } catch (const std::exception& e) {
            log(std::string("Main network interstitial: ") + e.what());
        }
    } else {
        log(spot.notReadyLine);
    }
    request(spot);
    fallBackToMediation();
}

void mainAdsManager::fallBackToMediation() {
    if (MediationInterstitial* m = MediationInterstitial::instance) m->ShowInterstitial();
    else if (Video_Ads_Manager* v = Video_Ads_Manager::instance) v->VideoInterstitialAd();
}

// ---- Rewarded video ------------------------------------------------------------------------

void mainAdsManager::loadRewarded(const std::string& unit) {
    if (!rewardBasedVideo || !initialized_) return;
    loadedUnit_ = unit.empty() ? adRewardId : unit;
    rewardBasedVideo->load(newRequest(), loadedUnit_);
}

void mainAdsManager::RequestRewardBasedVideo() {
    // Both units, as the network's one object serves both: the later load replaces the first.
    loadRewarded(adRewardId);
    loadRewarded(adRewardIdDouble);
}

void mainAdsManager::ShowRewardBasedVideo(int isDouble) {
    MainAdNetwork::RewardedVideo* video = isDouble == kDoubleRewardCode ? rewardBasedVideoDouble : rewardBasedVideo;
    if (video && video->isLoaded()) {
        video->show();
        rewardDue_ = true;
        return;
    }
    log("Reward based video ad is not ready yet");
    // A failed load is not retried by itself: ask for the unit wanted now, for next time.
    if (video && initialized_) loadRewarded(isDouble == kDoubleRewardCode ? adRewardIdDouble : adRewardId);
    Video_Ads_Manager::noVideo(engine());
}

} // namespace skid

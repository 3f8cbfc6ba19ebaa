#include "ads/Video_Ads_Manager.h"

#include <stdexcept>
#include <utility>

#include "ads/AdConsent.h"
#include "ads/AdLayer.h"
#include "ads/MediationRewardedVideo.h"
#include "frontend/AdPlacements.h"
#include "frontend/Garage_Manager.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Connectivity.h"
#include "race/Menu_Manager.h"

namespace skid {

// ---- Start-up and life -------------------------------------------------------------------

void Video_Ads_Manager::onCreated() { instance = this; }

void Video_Ads_Manager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Video_Ads_Manager::onStart() {
    if (PrefsStore* prefs = engine().system<PrefsStore>(); prefs && !prefs->hasKey(SavedRecord::AdConsent)) {
        prefs->writeInt(SavedRecord::AdConsent, 0);
        if (concentPromptObj) concentPromptObj->setActive(true);
    }
    initializeNetwork();
    GameMM = Menu_Manager::instance;
}

VideoAdNetwork* Video_Ads_Manager::network() const { return engine().system<VideoAdNetwork>(); }

bool Video_Ads_Manager::videoNetworkAsked() const {
    // The video network cannot be told a denial: while there is one, it is not asked.
    return network() && AdConsent::untoldNetworksAllowed(engine());
}

void Video_Ads_Manager::initializeNetwork() {
    if (!videoNetworkAsked()) return;
    if (!network()->isInitialized()) network()->initialize(gameIDAndroid);
}

void Video_Ads_Manager::onAppPause(bool paused) {
    inBackground_ = paused;
    if (paused) return;
    std::vector<int> due;
    due.swap(paidOnReturn_);
    for (int code : due) pay(code);
}

// ---- Rewarded videos ---------------------------------------------------------------------

void Video_Ads_Manager::RewardedAd() {
    const Connectivity* connectivity = engine().system<Connectivity>();
    if (connectivity && !connectivity->internetReachable()) {
        log("Error. Check internet connection!");
        ShowNoPrompt();
        return;
    }
    AdLayer* layer = AdLayer::of(engine());
    // The overlay takes every touch, so only a second call in code can get here: it must not
    // start a second network's video over the first.
    if (layer && layer->showing()) return;
    if (layer) layer->pauseAudio();
    try {
        if (videoNetworkAsked() && network()->isReady(rewardedPlacement)) {
            showVideo(rewardedPlacement, &Video_Ads_Manager::HandleShowResult);
            return;
        }
        log("Video network: the rewarded video is not ready");
        if (MediationRewardedVideo* mediation = MediationRewardedVideo::instance) mediation->ShowRewardedVideo();
        else noVideo(engine());
    } catch (const std::exception& e) {
        log(std::string("Rewarded video: ") + e.what());
        noVideo(engine());
    }
}

void Video_Ads_Manager::RewardedAdBikeTrial() {
    AdLayer* layer = AdLayer::of(engine());
    if (layer && layer->showing()) return;
    if (!videoNetworkAsked() || !network()->isReady(rewardedPlacement)) {
        log("Video network: the rewarded video is not ready for the bike trial");
        // Pressed and nothing happening would leave the player guessing.
        ShowNoPrompt();
        return;
    }
    if (layer) layer->pauseAudio();
    try {
        showVideo(rewardedPlacement, &Video_Ads_Manager::HandleResultsRewardedBikeTrial);
    } catch (const std::exception& e) {
        log(std::string("Bike trial video: ") + e.what());
        noVideo(engine());
    }
}

void Video_Ads_Manager::showVideo(const std::string& placement, void (Video_Ads_Manager::*handler)(VideoShowResult)) {
    // A show is answered once: a network that reports the same video twice pays once. The
    // answer goes to the manager of the scene that is up by then.
    auto answered = std::make_shared<bool>(false);
    network()->show(placement, [answered, handler](VideoShowResult result) {
        if (std::exchange(*answered, true)) return;
        if (Video_Ads_Manager* v = instance) (v->*handler)(result);
    });
}

void Video_Ads_Manager::logShowResult(VideoShowResult result) {
    switch (result) {
        case VideoShowResult::Failed: engine().log().error("The ad failed to be shown."); break;
        case VideoShowResult::Skipped: log("The ad was skipped before reaching the end."); break;
        case VideoShowResult::Finished: log("The ad was successfully shown."); break;
    }
}

void Video_Ads_Manager::HandleShowResult(VideoShowResult result) {
    resumeAudio();
    logShowResult(result);
    if (result == VideoShowResult::Finished) GetReward(pendingReward(engine()));
    // A video that could not be shown is no video: the player is told, as for the others.
    else if (result == VideoShowResult::Failed) ShowNoPrompt();
}

void Video_Ads_Manager::HandleResultsRewardedBikeTrial(VideoShowResult result) {
    resumeAudio();
    logShowResult(result);
    if (result == VideoShowResult::Finished) GetReward(static_cast<int>(RewardCode::BikeTrial));
    else if (result == VideoShowResult::Failed) ShowNoPrompt();
}

// ---- Rewards and the notice --------------------------------------------------------------

void Video_Ads_Manager::GetReward(int num) {
    resumeAudio();
    // Paid in the background, the extra time would start the race with nobody at the bars.
    if (inBackground_) {
        paidOnReturn_.push_back(num);
        return;
    }
    pay(num);
}

void Video_Ads_Manager::pay(int num) {
    switch (static_cast<RewardCode>(num)) {
        case RewardCode::DoubleRaceReward:
            if (Menu_Manager* mm = raceManager()) mm->DoubleFinalResult();
            break;
        case RewardCode::FreeCoins:
            if (PrefsStore* prefs = engine().system<PrefsStore>()) {
                SavedRecord::changeCoins(*prefs, freeCoins);
                log("Free coins paid: " + std::to_string(freeCoins));
            }
            break;
        case RewardCode::BikeTrial:
            // The garage lends the bike and sets the flag; without a garage there is no bike
            // to lend, and no flag may promise a trial that never was.
            if (theGM) theGM->BikeTrialReward();
            break;
        case RewardCode::ExtraTime:
            if (Menu_Manager* mm = raceManager()) mm->ResumeGameRewarded();
            break;
        default: break;
    }
}

Menu_Manager* Video_Ads_Manager::raceManager() const {
    return GameMM && GameMM == Menu_Manager::instance ? GameMM : nullptr;
}

void Video_Ads_Manager::ShowNoPrompt() {
    log("No rewarded video can be shown");
    // Hidden and shown again, the notice's display starts afresh.
    if (Menu_Manager* mm = raceManager()) {
        mm->ShowVideoAdWarning(false);
        mm->ShowVideoAdWarning(true);
    } else if (theMM && !(theGM && theGM->garageOBJ && theGM->garageOBJ->activeInHierarchy())) {
        // Free coins are asked for on the main page: its own notice, not the closed garage's.
        theMM->ShowVideoAdWarning(false);
        theMM->ShowVideoAdWarning(true);
    } else if (theGM) {
        theGM->ShowVideoAdWarning(false);
        theGM->ShowVideoAdWarning(true);
    }
}

void Video_Ads_Manager::resumeAudio() {
    if (AdLayer* layer = AdLayer::of(engine())) layer->resumeAudio();
}

int Video_Ads_Manager::pendingReward(const Engine& engine) {
    const PrefsStore* prefs = engine.system<PrefsStore>();
    return prefs ? prefs->readInt(SavedRecord::PendingReward) : 0;
}

void Video_Ads_Manager::rewardCompleted(Engine& engine, int code) {
    if (instance) instance->GetReward(code);
    else if (AdLayer* layer = AdLayer::of(engine)) layer->resumeAudio();
}

void Video_Ads_Manager::noVideo(Engine& engine) {
    if (AdLayer* layer = AdLayer::of(engine)) layer->resumeAudio();
    if (instance) instance->ShowNoPrompt();
}

// ---- The last link of the interstitial chain, and consent --------------------------------

void Video_Ads_Manager::VideoInterstitialAd() {
    try {
        if (videoNetworkAsked() && network()->isReady(defaultPlacement)) {
            showVideo(defaultPlacement, &Video_Ads_Manager::logShowResult);
            return;
        }
        log("Video network: the interstitial is not ready");
    } catch (const std::exception& e) {
        log(std::string("Video network interstitial: ") + e.what());
    }
}

void Video_Ads_Manager::SetGameConsent(int value) {
    AdConsent::answer(engine(), value);
    initializeNetwork();
}

} // namespace skid

/*
 * Shows the mediation service's rewarded video and turns its events into game outcomes through the
 * static helpers of Video_Ads_Manager. The flag rewardDue_ links the two halves: a show arms it,
 * and a reward or a failed show disarms it.
 */
#include "ads/MediationRewardedVideo.h"

#include <utility>

#include "ads/AdLayer.h"
#include "ads/Video_Ads_Manager.h"
#include "ads/mainAdsManager.h"
#include "platform/core/Engine.h"
#include "platform/services/AdMediation.h"

namespace skid {

void MediationRewardedVideo::onCreated() { instance = this; }

void MediationRewardedVideo::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MediationRewardedVideo::onStart() {
    AdMediation* mediation = engine().system<AdMediation>();
    if (!mediation) return;
    // Closing resumes the sound but leaves rewardDue_ alone, so a reward reported after the close
    // still pays.
    closed_ = mediation->rewardedVideoClosed.subscribe([this] {
        log("Mediation rewarded video closed");
        if (AdLayer* layer = AdLayer::of(engine())) layer->resumeAudio();
    });
    rewarded_ = mediation->rewardedVideoRewarded.subscribe([this](const MediationReward& reward) {
        // Reads and clears the flag in one step, so a second report of the same video finds false
        // and stops.
        if (!std::exchange(rewardDue_, false)) return;
        log("Mediation rewarded video: " + std::to_string(reward.amount) + " " + reward.name);
        // The service's amount and name are only logged; what gets paid is the code the game
        // stored.
        Video_Ads_Manager::rewardCompleted(engine(), Video_Ads_Manager::pendingReward(engine()));
    });
    showFailed_ = mediation->rewardedVideoShowFailed.subscribe([this](const MediationError& e) {
        rewardDue_ = false;
        log("Mediation rewarded video show failed: code " + std::to_string(e.code) + ", " + e.description);
        Video_Ads_Manager::noVideo(engine());
    });
}

void MediationRewardedVideo::ShowRewardedVideo() {
    log("Mediation rewarded video requested");
    AdMediation* mediation = engine().system<AdMediation>();
    if (mediation && mediation->isRewardedVideoAvailable()) {
        mediation->showRewardedVideo();
        // Reached only if the show call did not throw, so a throwing call does not arm a reward.
        rewardDue_ = true;
        return;
    }
    // The main network receives the same pending code; with no manager for it, the chain ends in
    // the notice.
    log("Mediation rewarded video: none available");
    if (mainAdsManager* m = mainAdsManager::instance) m->ShowRewardBasedVideo(Video_Ads_Manager::pendingReward(engine()));
    else Video_Ads_Manager::noVideo(engine());
}

} // namespace skid

/*
 * Routes each ad request from the screens to whichever manager object currently exists, and keeps
 * the audio listener in step with what is on screen. The managers and the per-frame check share
 * one flag, held_, which records that the ads asked for silence. Pausing sets it and resuming
 * clears it, so both may be called repeatedly and from several places.
 */
#include "ads/AdLayer.h"

#include "ads/Video_Ads_Manager.h"
#include "ads/extra_Ads.h"
#include "ads/mainAdsManager.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdMediation.h"
#include "platform/services/ExtraAdNetwork.h"
#include "platform/services/MainAdNetwork.h"
#include "platform/services/VideoAdNetwork.h"

namespace skid {

AdLayer* AdLayer::of(const Engine& engine) { return engine.system<AdLayer>(); }

void AdLayer::showInterstitial(AdSlot slot) {
    switch (slot) {
        case AdSlot::RaceInterstitial:
            if (mainAdsManager* m = mainAdsManager::instance) m->ShowInterAdPlay();
            break;
        case AdSlot::LevelInterstitial:
            if (mainAdsManager* m = mainAdsManager::instance) m->ShowInterAdLevelCompletion();
            break;
        case AdSlot::SecondInterstitial:
            if (extra_Ads* x = extra_Ads::instance) x->ShowAds();
            break;
    }
}

// The counting is done in extra_Ads, so nothing is counted while that has no instance.
void AdLayer::showSecondInterstitialEverySecondCall() {
    if (extra_Ads* x = extra_Ads::instance) x->ShowAdsSecond();
}

void AdLayer::showRewardedVideo(RewardCode code) {
    // A video pays the code stored when it completes: a request while one plays (only code
    // can make one, the overlay takes every touch) must not change what that one pays.
    if (showing()) return;
    // Stored before the video is requested, because the managers read the code back through
    // pendingReward() only once a video completes.
    if (PrefsStore* prefs = engine_.system<PrefsStore>()) prefs->writeInt(SavedRecord::PendingReward, static_cast<int>(code));
    if (Video_Ads_Manager* v = Video_Ads_Manager::instance) v->RewardedAd();
    else engine_.log().warning("Advertising: no video ad manager in this scene");
}

// No reward code is stored here: the handler for this video pays BikeTrial directly, so a pending
// code stays as it was.
void AdLayer::showBikeTrialVideo() {
    if (Video_Ads_Manager* v = Video_Ads_Manager::instance) v->RewardedAdBikeTrial();
    else engine_.log().warning("Advertising: no video ad manager in this scene");
}

bool AdLayer::showing() const {
    const auto* main = engine_.system<MainAdNetwork>();
    const auto* video = engine_.system<VideoAdNetwork>();
    const auto* extra = engine_.system<ExtraAdNetwork>();
    const auto* mediation = engine_.system<AdMediation>();
    return (main && main->adShowing()) || (video && video->adShowing()) || (extra && extra->adShowing()) ||
           (mediation && mediation->adShowing());
}

AudioListener* AdLayer::listener() const {
    AudioSystem* audio = engine_.system<AudioSystem>();
    return audio ? &audio->listener() : nullptr;
}

void AdLayer::pauseAudio() {
    if (AudioListener* l = listener()) l->setPaused(true);
    // Set even when there is no audio system, so the flag tells what the ads asked for, not what
    // the listener did.
    held_ = true;
}

void AdLayer::resumeAudio() {
    // Only what the ads paused: a sound paused for another reason stays so.
    if (!held_) return;
    held_ = false;
    if (AudioListener* l = listener()) l->setPaused(false);
}

void AdLayer::beginFrame(Engine&, float) {
    // Runs every frame, so a chain that paused the sound but put no ad on screen is undone here at
    // the next frame.
    if (showing()) pauseAudio();
    else resumeAudio();
}

} // namespace skid

/*
 * Keeps one open flag per ad: a show sets and counts it, and the test's ending call clears it
 * before emitting, so handlers find adShowing() no longer counting that ad.
 */
#include "platform/services/ScriptedAdMediation.h"

#include <stdexcept>

namespace skid {

void ScriptedAdMediation::showRewardedVideo() {
    // Thrown before anything is counted or opened, so a failed show leaves rewardedShows and
    // adShowing() as they were.
    if (throwOnShow) throw std::runtime_error("scripted mediation: show threw");
    ++rewardedShows;
    rewardedOpen_ = true;
}

void ScriptedAdMediation::loadInterstitial() {
    ++interstitialLoads;
    if (interstitialFill) interstitialReady = true;
}

void ScriptedAdMediation::showInterstitial() {
    if (throwOnShow) throw std::runtime_error("scripted mediation: show threw");
    ++interstitialShows;
    interstitialReady = false;
    interstitialOpen_ = true;
}

void ScriptedAdMediation::finishRewarded(bool watched) {
    rewardedOpen_ = false;
    if (watched) rewardedVideoRewarded.emit(MediationReward{"coins", 1});
    rewardedVideoClosed.emit();
}

void ScriptedAdMediation::failRewarded(const MediationError& error) {
    rewardedOpen_ = false;
    rewardedVideoShowFailed.emit(error);
}

void ScriptedAdMediation::closeInterstitial() {
    interstitialOpen_ = false;
    interstitialClosed.emit();
}

} // namespace skid

/*
 * Runs a rewarded and an interstitial ad slot and turns their load failures and show ends into the
 * service's events. init() starts the first rewarded load, beginFrame() ticks both slots, and the
 * callbacks given to show() send the outcome.
 */
#include "platform/services/DesktopAdMediation.h"

namespace skid {

namespace {
constexpr int kNoFill = 509;       // the codes a mediation service uses for these cases
constexpr int kShowFailed = 520;
} // namespace

DesktopAdMediation::DesktopAdMediation(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen)
    : behaviour_(behaviour),
      screen_(screen),
      rewarded_(behaviour_, screen, name, true),
      interstitial_(behaviour_, screen, name, false) {}

void DesktopAdMediation::init(const std::string&) {
    // Started again with a new consent choice: what it had loaded stays.
    if (initialized_) return;
    initialized_ = true;
    rewarded_.load();
}

void DesktopAdMediation::showRewardedVideo() {
    rewarded_.show([this](DesktopAdEnd end) {
        // The next video is requested before any event goes out, whatever the end was, so
        // listeners run with the reload already asked for.
        rewarded_.load();
        if (end == DesktopAdEnd::Failed) {
            rewardedVideoShowFailed.emit(MediationError{kShowFailed, "Rewarded video could not be shown"});
            return;
        }
        if (end == DesktopAdEnd::Completed) rewardedVideoRewarded.emit(MediationReward{"coins", 1});
        rewardedVideoClosed.emit();
    });
}

void DesktopAdMediation::loadInterstitial() {
    // A request made before init() is dropped, not remembered.
    if (initialized_) interstitial_.load();
}

void DesktopAdMediation::showInterstitial() {
    interstitial_.show([this](DesktopAdEnd end) {
        if (end == DesktopAdEnd::Failed) interstitialShowFailed.emit(MediationError{kShowFailed, "Interstitial could not be shown"});
        else interstitialClosed.emit();
    });
}

void DesktopAdMediation::beginFrame(Engine&, float realDt) {
    // A failed rewarded load is retried at once without an event; a failed interstitial load is
    // reported, and the game must ask again.
    if (rewarded_.tick(realDt) == DesktopAdSlot::LoadEvent::Failed) rewarded_.load();
    if (interstitial_.tick(realDt) == DesktopAdSlot::LoadEvent::Failed)
        interstitialLoadFailed.emit(MediationError{kNoFill, "No ads to show"});
}

} // namespace skid

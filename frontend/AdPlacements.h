#pragma once
// What the screens ask of advertising, at the points where the game shows an ad: the race
// (leaving a result, leaving from the pause menu, replaying, doubling the coins, extra time)
// and the menu (starting to play, free coins, a bike trial). The advertising layer (ads/)
// answers it over the four ad networks; the app wires it into the engine, and a screen
// reaches it with engine().system<AdPlacements>() (none: no ads, and no rewards).
//
// A rewarded video's outcome does not come back to the caller. When the video is watched to
// the end, the advertising layer pays the reward of its code on the screen that is up: the
// race's DoubleFinalResult (1) or ResumeGameRewarded (4), 200 coins (2), the garage's bike
// trial (3). When no video can be shown it shows that screen's video-not-available notice. A
// skipped or failed video calls nothing back; the screen that offered it stays as it was.
#include "platform/core/EngineSystem.h"

namespace skid {

enum class AdSlot {
    RaceInterstitial,    // leaving a race's result for the menu, or for the result's second page
    LevelInterstitial,   // starting to play from the main menu
    SecondInterstitial,  // leaving a race from the pause menu
};

// The pending reward codes of "GetMyReward".
enum class RewardCode : int {
    DoubleRaceReward = 1,  // the race total paid a second time
    FreeCoins = 2,         // 200 coins from the main menu
    BikeTrial = 3,         // a locked bike for one race; never stored, paid directly
    ExtraTime = 4,         // a timed-out checkpoint race goes on with 15 s
};

class AdPlacements : public EngineSystem {
public:
    virtual void showInterstitial(AdSlot slot) = 0;
    // The second interstitial on every second call of the app's run: the first replay shows
    // nothing, the second tries, the third nothing, and so on.
    virtual void showSecondInterstitialEverySecondCall() = 0;
    // Stores `code` as the pending reward and asks for a rewarded video. Not for the trial.
    virtual void showRewardedVideo(RewardCode code) = 0;
    // The bike trial's video, which pays code 3.
    virtual void showBikeTrialVideo() = 0;
    // An ad covers the screen now.
    virtual bool showing() const = 0;
};

} // namespace skid

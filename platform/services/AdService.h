#pragma once
// What the game asks of advertising: interstitials at a few screen changes and rewarded
// videos whose outcome comes back through a callback. The app wires one implementation in as
// an engine system: the desktop one (a full-screen overlay drawn by the game) or the
// scripted one of the tests. Which advertising networks stand behind it is not the caller's
// business.
#include <functional>

#include "platform/core/EngineSystem.h"

namespace skid {

enum class AdSlot {
    RaceInterstitial,    // leaving a race's result for the menu or the second result page
    LevelInterstitial,   // starting to play from the main menu
    SecondInterstitial,  // leaving a race from the pause menu, and every second replay
};

enum class VideoOutcome {
    Completed,    // watched to the end: the reward is due
    Skipped,      // closed early: nothing is paid
    Unavailable,  // nothing to show (no connection, no fill): the caller shows its notice
};

class AdService : public EngineSystem {
public:
    using VideoDone = std::function<void(VideoOutcome)>;

    virtual void showInterstitial(AdSlot slot) = 0;
    // Calls `done` exactly once, later (never from inside this call), unless a scene load
    // ends the screen that asked first: then it is never called.
    virtual void showRewardedVideo(VideoDone done) = 0;
    // An ad covers the screen.
    virtual bool showing() const = 0;

    // The second interstitial on every second call of the app's run (the first replay shows
    // nothing, the second tries, the third nothing, ...). The count lives as long as the
    // service, which is the app's run.
    void showSecondInterstitialEverySecondCall() {
        if (++replays_ > 1) {
            replays_ = 0;
            showInterstitial(AdSlot::SecondInterstitial);
        }
    }

private:
    int replays_ = 0;
};

} // namespace skid

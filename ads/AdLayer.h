#pragma once
// The advertising layer as the screens see it (AdPlacements): it hands each request to the ad
// manager of the spot (the race interstitial and the level interstitial to mainAdsManager, the
// second interstitial to extra_Ads, rewarded videos to the scene's Video_Ads_Manager), which
// walk their chains of networks.
//
// It also keeps the sound paused around every ad. The chains pause it before they ask and
// resume it on each outcome; and since a chain can be cut short (a network that throws, an
// ad that ends after the scene that asked for it was unloaded, a network that never answers
// its close), every frame it settles the matter: the sound is paused exactly while an ad of
// any network is on screen, and what the ads paused is resumed once none is.
//
// Wiring: the app adds it after the four networks,
//   engine.addSystemAs<AdPlacements>(std::make_unique<AdLayer>(engine));
#include "frontend/AdPlacements.h"

namespace skid {

class AudioListener;
class Engine;

class AdLayer final : public AdPlacements {
public:
    explicit AdLayer(Engine& engine) : engine_(engine) {}

    static AdLayer* of(const Engine& engine);

    void showInterstitial(AdSlot slot) override;
    void showSecondInterstitialEverySecondCall() override;
    void showRewardedVideo(RewardCode code) override;
    void showBikeTrialVideo() override;
    bool showing() const override;

    void pauseAudio();
    void resumeAudio();
    bool audioHeld() const { return held_; }

    void beginFrame(Engine& engine, float realDt) override;

private:
    AudioListener* listener() const;

    Engine& engine_;
    bool held_ = false;  // the ads paused the sound
};

} // namespace skid

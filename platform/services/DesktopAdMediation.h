#pragma once
// The ad mediation service on a desktop: once initialised it loads its rewarded video by
// itself (again after each show, and again while the service is absent); its interstitial
// loads on request. A rewarded video watched to the end sends rewarded, then closed; closed
// early only closed; a failed show sends show-failed. Shown on the shared DesktopAdScreen.
// What the game tells it (consent, user identifier, application key) is kept for a tester's
// eyes only through the accessors; nothing of it is logged.
#include <string>

#include "platform/services/AdMediation.h"
#include "platform/services/DesktopAdSlot.h"

namespace skid {

class DesktopAdMediation final : public AdMediation {
public:
    static constexpr const char* name = "ad mediation service";
    // A stand-in for the device's advertiser identifier.
    static constexpr const char* desktopAdvertiserId = "0f6c2d5e-desktop-advertiser-id";

    DesktopAdMediation(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen);

    void setClientSideCallbacks(bool) override {}
    std::string advertiserId() const override { return desktopAdvertiserId; }
    void validateIntegration() override {}
    void setUserId(const std::string& id) override { userId_ = id; }
    void setConsent(bool consent) override { consent_ = consent; }
    void init(const std::string& appKey) override;
    void onApplicationPause(bool paused) override { paused_ = paused; }

    bool isRewardedVideoAvailable() const override { return initialized_ && rewarded_.ready(); }
    void showRewardedVideo() override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return initialized_ && interstitial_.ready(); }
    void showInterstitial() override;

    bool adShowing() const override { return screen_.showingFor(name); }
    void beginFrame(Engine& engine, float realDt) override;

    bool consent() const { return consent_; }
    const std::string& userId() const { return userId_; }
    bool initialized() const { return initialized_; }
    bool appPaused() const { return paused_; }

private:
    DesktopAdBehaviour behaviour_;
    DesktopAdScreen& screen_;
    DesktopAdSlot rewarded_;
    DesktopAdSlot interstitial_;
    bool initialized_ = false;
    bool consent_ = false;
    bool paused_ = false;
    std::string userId_;
};

} // namespace skid

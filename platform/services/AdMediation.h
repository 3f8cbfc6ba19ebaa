#pragma once
// The ad mediation service: started with the player's consent choice and an application key,
// it offers a rewarded video that it loads by itself, and an interstitial loaded on request.
// Events are sent on the game thread inside a later frame; show calls may throw when the
// service's library fails. Implementations never log the application key or the advertiser
// identifier.
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

struct MediationError {
    int code = 0;
    std::string description;
};

struct MediationReward {
    std::string name;
    int amount = 0;
};

class AdMediation : public EngineSystem {
public:
    virtual void setClientSideCallbacks(bool on) = 0;
    // The device's advertiser identifier: personal data, passed on only with consent.
    virtual std::string advertiserId() const = 0;
    virtual void validateIntegration() = 0;
    virtual void setUserId(const std::string& id) = 0;
    virtual void setConsent(bool consent) = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual void onApplicationPause(bool paused) = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;
    ServiceEvent<> rewardedVideoClosed;
    ServiceEvent<MediationReward> rewardedVideoRewarded;
    ServiceEvent<MediationError> rewardedVideoShowFailed;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    ServiceEvent<MediationError> interstitialLoadFailed;
    ServiceEvent<MediationError> interstitialShowFailed;
    ServiceEvent<> interstitialClosed;

    virtual bool adShowing() const = 0;
};

} // namespace skid

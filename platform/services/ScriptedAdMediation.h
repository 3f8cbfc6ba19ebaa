#pragma once
// The ad mediation service for tests: readiness is the test's to set, every call the game
// makes is recorded, and the test ends each show or sends any event itself.
#include <string>
#include <vector>

#include "platform/services/AdMediation.h"

namespace skid {

class ScriptedAdMediation final : public AdMediation {
public:
    std::string advertiser = "scripted-advertiser-0042";
    bool rewardedAvailable = true;
    bool interstitialFill = true;  // loads make the interstitial ready at once
    bool interstitialReady = false;
    bool throwOnShow = false;

    bool clientSideCallbacks = false;
    int validations = 0;
    std::vector<std::string> userIds;
    std::vector<bool> consents;       // every setConsent, in order
    std::vector<std::string> inits;   // application keys, in order
    std::vector<bool> pauses;
    int rewardedShows = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;

    void setClientSideCallbacks(bool on) override { clientSideCallbacks = on; }
    std::string advertiserId() const override { return advertiser; }
    void validateIntegration() override { ++validations; }
    void setUserId(const std::string& id) override { userIds.push_back(id); }
    void setConsent(bool consent) override { consents.push_back(consent); }
    void init(const std::string& appKey) override { inits.push_back(appKey); }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }

    bool isRewardedVideoAvailable() const override { return rewardedAvailable; }
    void showRewardedVideo() override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override;
    bool adShowing() const override { return rewardedOpen_ || interstitialOpen_; }

    // The rewarded video ends: watched (rewarded, then closed) or closed early.
    void finishRewarded(bool watched);
    // The rewarded video cannot be shown after all.
    void failRewarded(const MediationError& error);
    void closeInterstitial();

private:
    bool rewardedOpen_ = false;
    bool interstitialOpen_ = false;
};

} // namespace skid

#pragma once
// The main ad network's manager, one for the app's run (a copy that a later scene load brings
// removes itself). It keeps a race interstitial and a level interstitial loaded, each asked
// for again as soon as one has been shown, and the network's one rewarded-video object, which
// is the last link of the rewarded chain.
//
// The network offers one rewarded-video object for both rewarded units; both fields name it.
// It carries one set of handlers, registered once for the app's run, so a completed video
// pays once (code 2 pays 200, never 400) however often scenes are loaded; the unit it was
// loaded for only chooses the log line. Every request carries the consent flag "npa" ("0"
// only after the player accepted) and the test devices of the settings.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/MainAdNetwork.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

class mainAdsManager : public Component {
public:
    static inline mainAdsManager* instance = nullptr;

    // Settings: the publisher's ad unit identifiers, read by each request as it is made.
    std::string interAndroidIDPlay;
    std::string interAndroidIDLaunch;
    std::shared_ptr<MainAdNetwork::Interstitial> interstitialPlay;
    std::shared_ptr<MainAdNetwork::Interstitial> interstitialLevel;
    std::string adRewardId;
    std::string adRewardIdDouble;
    MainAdNetwork::RewardedVideo* rewardBasedVideo = nullptr;
    MainAdNetwork::RewardedVideo* rewardBasedVideoDouble = nullptr;
    std::vector<std::string> testDevices;

    void RequestPlayInterStital();
    void RequestLevelsInterStital();
    void RequestRewardBasedVideo();
    void ShowInterAdPlay();
    void ShowInterAdLevelCompletion();
    // The last link of the rewarded chain, for the pending reward code: 1 the double-reward
    // unit's video, any other the plain unit's.
    void ShowRewardBasedVideo(int isDouble);

    AdRequest newRequest() const;
    bool initialized() const { return initialized_; }

protected:
    void onCreated() override;
    void onStart() override;
    void onDestroy() override;

private:
    // One of the two interstitial spots.
    struct Spot {
        std::shared_ptr<MainAdNetwork::Interstitial> mainAdsManager::*ad;
        std::string mainAdsManager::*unit;
        Subscription mainAdsManager::*closed;
        const char* calledLine;
        const char* showLine;  // none for the level interstitial
        const char* notReadyLine;
        const char* closedLine;
    };
    static const Spot kPlay;
    static const Spot kLevel;

    MainAdNetwork* network() const;
    void onInitialized();
    void request(const Spot& spot);
    void show(const Spot& spot);
    void loadRewarded(const std::string& unit);
    bool loadedDouble() const { return loadedUnit_ == adRewardIdDouble; }
    void fallBackToMediation();

    bool initialized_ = false;
    Subscription playClosed_, levelClosed_;
    Subscription rewardFailed_, rewarded_, rewardClosed_;
    std::string loadedUnit_;  // the unit the rewarded-video object was last loaded for
    bool rewardDue_ = false;  // a video was shown and has not paid yet
};

} // namespace skid

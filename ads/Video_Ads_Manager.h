#pragma once
// The video ad network's manager, one per scene: it starts the rewarded chain (video network,
// then the mediation service, then the main network), shows the bike trial's video and the
// video network's interstitial (the last link of the interstitial chain), pays every reward
// and shows the video-not-available notice of the screen that is up. It also asks for the
// advertising consent the first time the game runs.
//
// Rewards. A completed video pays the pending reward code stored under "GetMyReward" (the
// bike trial's video pays code 3): 1 doubles the race's coins (Menu_Manager.DoubleFinalResult),
// 2 pays freeCoins, 3 lends the garage's bike for one race (Garage_Manager.BikeTrialReward),
// 4 gives a timed-out checkpoint race more time (Menu_Manager.ResumeGameRewarded); any other
// code pays nothing. Each shown video pays at most once, however often its network reports
// it; one completed while the app is in the background is paid when the app comes back.
//
// Each scene's manager becomes `instance` when it is created, so the reward always runs in the
// scene that is up. Events from networks reach it through the static helpers below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/VideoAdNetwork.h"

namespace skid {

class Garage_Manager;
class GameObject;
class Main_Menu_Manger;
class Menu_Manager;

class Video_Ads_Manager : public Component {
public:
    static constexpr const char* rewardedPlacement = "rewardedVideo";
    static constexpr const char* defaultPlacement = "";

    static inline Video_Ads_Manager* instance = nullptr;

    Menu_Manager* GameMM = nullptr;      // the race scene's race manager, taken at first run
    Garage_Manager* theGM = nullptr;     // the menu scene's garage (scene)
    Main_Menu_Manger* theMM = nullptr;   // the menu scene's main page (scene)
    std::string gameIDAndroid;           // the video network's game identifier (setting)
    GameObject* concentPromptObj = nullptr;
    int32_t freeCoins = 200;             // what code 2 pays

    void RewardedAd();
    void RewardedAdBikeTrial();
    void GetReward(int num);
    void ShowNoPrompt();
    void VideoInterstitialAd();
    void SetGameConsent(int value);
    void HandleShowResult(VideoShowResult result);
    void HandleResultsRewardedBikeTrial(VideoShowResult result);

    // For the other links of the chains: the pending reward code, a completed video's reward
    // and the no-video outcome (sound resumed, notice shown), each on the scene's manager.
    static int pendingReward(const Engine& engine);
    static void rewardCompleted(Engine& engine, int code);
    static void noVideo(Engine& engine);

protected:
    void onCreated() override;
    void onStart() override;
    void onDestroy() override;

public:
    void onAppPause(bool paused) override;

private:
    VideoAdNetwork* network() const;
    bool videoNetworkAsked() const;
    void initializeNetwork();
    void showVideo(const std::string& placement, void (Video_Ads_Manager::*handler)(VideoShowResult));
    void logShowResult(VideoShowResult result);
    void pay(int num);
    Menu_Manager* raceManager() const;
    void resumeAudio();

    bool inBackground_ = false;
    std::vector<int> paidOnReturn_;  // rewards completed while the app was in the background
};

} // namespace skid

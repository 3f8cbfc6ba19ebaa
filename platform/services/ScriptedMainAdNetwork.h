#pragma once
// The main ad network for tests: loads succeed at once when `fill` is set, initialisation
// completes when the test says, and the test ends every show (close, finish) and sends any
// event itself. Everything the game asked is recorded.
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/services/MainAdNetwork.h"

namespace skid {

class ScriptedMainAdNetwork final : public MainAdNetwork {
public:
    class ScriptedInterstitial final : public Interstitial {
    public:
        ScriptedInterstitial(ScriptedMainAdNetwork& network, std::string adUnit) : unit(std::move(adUnit)), network_(network) {}
        void load(const AdRequest& request) override;
        bool isLoaded() const override { return loaded && !destroyed; }
        void show() override;
        void destroy() override {
            destroyed = true;
            loaded = false;
        }
        // The player closes it.
        void close();

        std::string unit;
        std::vector<AdRequest> loads;
        bool loaded = false;
        bool destroyed = false;
        bool open = false;
        int shows = 0;

    private:
        ScriptedMainAdNetwork& network_;
    };

    class ScriptedRewardedVideo final : public RewardedVideo {
    public:
        explicit ScriptedRewardedVideo(ScriptedMainAdNetwork& network) : network_(network) {}
        void load(const AdRequest& request, const std::string& adUnitId) override;
        bool isLoaded() const override { return loaded; }
        void show() override;
        // The video ends: watched to the end (rewarded, then closed) or closed early.
        void finish(bool watched);

        std::string unit;  // of the last load
        std::vector<AdRequest> loads;
        std::vector<std::string> loadUnits;
        bool loaded = false;
        bool open = false;
        int shows = 0;
        std::vector<std::string> shownUnits;

    private:
        ScriptedMainAdNetwork& network_;
    };

    bool fill = true;          // loads make the ad ready at once
    bool throwOnShow = false;  // every show throws
    int childDirectedTag = 0;
    bool pauseWhileShowing = false;
    int initializeCalls = 0;
    std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials;  // every one created
    ScriptedRewardedVideo rewarded{*this};

    void setChildDirectedTreatment(int tag) override { childDirectedTag = tag; }
    void setAppPauseWhileShowing(bool pause) override { pauseWhileShowing = pause; }
    void initialize(std::function<void()> done) override;
    // Answers the initialisation (the game's callback runs now).
    void completeInitialization();
    bool initialized() const { return initialized_; }
    std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override;
    RewardedVideo& rewardedVideo() override { return rewarded; }
    bool adShowing() const override;

    // The live (not destroyed) interstitial of a unit, or none.
    ScriptedInterstitial* interstitialFor(const std::string& unit) const;

private:
    std::function<void()> initDone_;
    bool initialized_ = false;
};

} // namespace skid

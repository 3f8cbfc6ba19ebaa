#pragma once
// The main ad network on a desktop: initialisation takes the behaviour's loadSeconds, then
// interstitials and the one rewarded-video object load on request (an absent network answers
// a rewarded load with the message "No fill"). A rewarded video watched to the end sends
// rewarded, then closed; closed early, or failed, only closed. Ads are shown on the shared
// DesktopAdScreen. The ad unit identifiers and the requests are not kept or logged.
#include <memory>
#include <vector>

#include "platform/services/DesktopAdSlot.h"
#include "platform/services/MainAdNetwork.h"

namespace skid {

class DesktopMainAdNetwork final : public MainAdNetwork {
public:
    static constexpr const char* name = "main ad network";

    DesktopMainAdNetwork(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen);
    ~DesktopMainAdNetwork() override;

    void setChildDirectedTreatment(int) override {}
    void setAppPauseWhileShowing(bool) override {}
    void initialize(std::function<void()> done) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override;
    RewardedVideo& rewardedVideo() override;
    bool adShowing() const override { return screen_.showingFor(name); }

    void beginFrame(Engine& engine, float realDt) override;

    bool initialized() const { return initialized_; }

private:
    class DesktopInterstitial;
    class DesktopRewardedVideo;

    DesktopAdBehaviour behaviour_;
    DesktopAdScreen& screen_;
    std::function<void()> initDone_;
    float initLeft_ = 0.0f;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<std::weak_ptr<DesktopInterstitial>> interstitials_;
    std::unique_ptr<DesktopRewardedVideo> rewarded_;
};

} // namespace skid

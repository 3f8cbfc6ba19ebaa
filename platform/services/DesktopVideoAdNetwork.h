#pragma once
// The video ad network on a desktop: once initialised it loads its two placements by itself,
// the rewarded "rewardedVideo" and the default one (interstitials), loads each again after it
// was shown, and keeps trying while the network is absent. Its ads are shown on the shared
// DesktopAdScreen.
#include "platform/services/DesktopAdSlot.h"
#include "platform/services/VideoAdNetwork.h"

namespace skid {

class DesktopVideoAdNetwork final : public VideoAdNetwork {
public:
    static constexpr const char* rewardedPlacement = "rewardedVideo";
    static constexpr const char* name = "video network";

    DesktopVideoAdNetwork(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen);

    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, ShowDone done) override;
    bool adShowing() const override { return screen_.showingFor(name); }

    void beginFrame(Engine& engine, float realDt) override;

private:
    DesktopAdSlot* slot(const std::string& placement);

    DesktopAdBehaviour behaviour_;
    DesktopAdScreen& screen_;
    DesktopAdSlot rewarded_;
    DesktopAdSlot standard_;
    bool initialized_ = false;
};

} // namespace skid

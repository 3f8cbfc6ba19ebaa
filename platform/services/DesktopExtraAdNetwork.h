#pragma once
// The extra ad network on a desktop: interstitials cached per location, on request or, with
// automatic caching on, again after each show and after a failed cache. Shown on the shared
// DesktopAdScreen; every end of a show (also a failed one) sends interstitialClosed.
#include <map>
#include <memory>
#include <string>

#include "platform/services/DesktopAdSlot.h"
#include "platform/services/ExtraAdNetwork.h"

namespace skid {

class DesktopExtraAdNetwork final : public ExtraAdNetwork {
public:
    static constexpr const char* name = "extra ad network";

    DesktopExtraAdNetwork(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen)
        : behaviour_(behaviour), screen_(screen) {}

    void setAutoCacheAds(bool on) override { autoCache_ = on; }
    void cacheInterstitial(const std::string& location) override;
    bool hasInterstitial(const std::string& location) const override;
    void showInterstitial(const std::string& location) override;
    bool adShowing() const override { return screen_.showingFor(name); }

    void beginFrame(Engine& engine, float realDt) override;

private:
    DesktopAdSlot& slot(const std::string& location);

    DesktopAdBehaviour behaviour_;
    DesktopAdScreen& screen_;
    bool autoCache_ = false;
    std::map<std::string, std::unique_ptr<DesktopAdSlot>> slots_;
};

} // namespace skid

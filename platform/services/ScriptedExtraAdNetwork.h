#pragma once
// The extra ad network for tests: caching succeeds at once when `fill` is set; the test
// closes a shown interstitial.
#include <string>
#include <vector>

#include "platform/services/ExtraAdNetwork.h"

namespace skid {

class ScriptedExtraAdNetwork final : public ExtraAdNetwork {
public:
    bool fill = true;
    bool throwOnShow = false;
    bool autoCache = false;
    bool cached = false;
    std::vector<std::string> cacheRequests;  // locations, in order
    int shows = 0;

    void setAutoCacheAds(bool on) override { autoCache = on; }
    void cacheInterstitial(const std::string& location) override;
    bool hasInterstitial(const std::string& location) const override { return cached && location == defaultLocation; }
    void showInterstitial(const std::string& location) override;
    bool adShowing() const override { return open_; }
    // The player closes the interstitial on screen.
    void close();

private:
    bool open_ = false;
};

} // namespace skid

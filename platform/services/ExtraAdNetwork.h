#pragma once
// The extra ad network: interstitials cached at named locations, by request or automatically
// after each show. show may throw when the network's library fails.
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

class ExtraAdNetwork : public EngineSystem {
public:
    static constexpr const char* defaultLocation = "Default";

    virtual void setAutoCacheAds(bool on) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual bool hasInterstitial(const std::string& location) const = 0;
    virtual void showInterstitial(const std::string& location) = 0;

    virtual bool adShowing() const = 0;

    ServiceEvent<> interstitialClosed;
};

} // namespace skid

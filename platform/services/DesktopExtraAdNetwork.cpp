/*
 * Keeps one ad slot per location, created on first use, and reloads slots by itself while
 * automatic caching is on.
 */
#include "platform/services/DesktopExtraAdNetwork.h"

namespace skid {

DesktopAdSlot& DesktopExtraAdNetwork::slot(const std::string& location) {
    auto& s = slots_[location];
    if (!s) s = std::make_unique<DesktopAdSlot>(behaviour_, screen_, name, false);
    return *s;
}

void DesktopExtraAdNetwork::cacheInterstitial(const std::string& location) { slot(location).load(); }

bool DesktopExtraAdNetwork::hasInterstitial(const std::string& location) const {
    // Looked up with find, so that asking about a location does not create a slot for it.
    auto it = slots_.find(location);
    return it != slots_.end() && it->second->ready();
}

void DesktopExtraAdNetwork::showInterstitial(const std::string& location) {
    DesktopAdSlot& s = slot(location);
    s.show([this, &s](DesktopAdEnd) {
        // The reload starts before the event, so a handler already finds it under way.
        if (autoCache_) s.load();
        interstitialClosed.emit();
    });
}

void DesktopExtraAdNetwork::beginFrame(Engine&, float realDt) {
    for (auto& [location, s] : slots_)
        if (s->tick(realDt) == DesktopAdSlot::LoadEvent::Failed && autoCache_) s->load();
}

} // namespace skid

/*
 * Models a single cached interstitial at the default location: a show uses it up, and with
 * auto-caching and fill on, close() restores it before the closed event, so handlers already find
 * it ready.
 */
#include "platform/services/ScriptedExtraAdNetwork.h"

#include <stdexcept>

namespace skid {

void ScriptedExtraAdNetwork::cacheInterstitial(const std::string& location) {
    cacheRequests.push_back(location);
    if (fill && location == defaultLocation) cached = true;
}

void ScriptedExtraAdNetwork::showInterstitial(const std::string& location) {
    if (throwOnShow) throw std::runtime_error("scripted extra network: show threw");
    if (!hasInterstitial(location)) return;
    cached = false;
    open_ = true;
    ++shows;
}

void ScriptedExtraAdNetwork::close() {
    open_ = false;
    if (autoCache && fill) cached = true;
    interstitialClosed.emit();
}

} // namespace skid

/*
 * Keeps one mediation interstitial loading ahead of need and shows it on request, passing the
 * request on to the video network when none is ready. Service events drive the reloading, while
 * ShowInterstitial drives the fallback.
 */
#include "ads/MediationInterstitial.h"

#include <stdexcept>

#include "ads/Video_Ads_Manager.h"
#include "platform/core/Engine.h"
#include "platform/services/AdMediation.h"

namespace skid {

namespace {
std::string describe(const char* what, const MediationError& e) {
    return std::string("Mediation interstitial ") + what + ": code " + std::to_string(e.code) + ", " + e.description;
}
} // namespace

void MediationInterstitial::onCreated() { instance = this; }

void MediationInterstitial::onDestroy() {
    // A newer scene's object may already have taken the pointer, so only its own entry is cleared.
    if (instance == this) instance = nullptr;
}

void MediationInterstitial::onStart() {
    AdMediation* mediation = engine().system<AdMediation>();
    if (!mediation) return;
    // Held by this component: the handlers go with its scene.
    loadFailed_ = mediation->interstitialLoadFailed.subscribe([this](const MediationError& e) { log(describe("load failed", e)); });
    showFailed_ = mediation->interstitialShowFailed.subscribe([this](const MediationError& e) { log(describe("show failed", e)); });
    closed_ = mediation->interstitialClosed.subscribe([this] {
        log("Mediation interstitial closed");
        LoadInterstitial();
    });
    LoadInterstitial();
}

void MediationInterstitial::LoadInterstitial() {
    log("Mediation interstitial: loading");
    if (AdMediation* mediation = engine().system<AdMediation>()) mediation->loadInterstitial();
}

void MediationInterstitial::ShowInterstitial() {
    AdMediation* mediation = engine().system<AdMediation>();
    try {
        if (mediation && mediation->isInterstitialReady()) {
            mediation->showInterstitial();
            return;
        }
        // Also reached without a mediation service. The load serves a later request, while the
        // video network gets this one.
        log("Mediation interstitial: not ready");
        LoadInterstitial();
        if (Video_Ads_Manager* v = Video_Ads_Manager::instance) v->VideoInterstitialAd();
    } catch (const std::exception& e) {
        // An exception ends the request here, with no further network tried after it.
        log(std::string("Mediation interstitial: ") + e.what());
    }
}

} // namespace skid

/*
 * Drives the extra network's interstitial, with consent deciding whether it may fetch ads. A show
 * uses an ad cached earlier, and if there is none it only requests one for a later call.
 */
#include "ads/extra_Ads.h"

#include <stdexcept>

#include "ads/AdConsent.h"
#include "platform/core/Engine.h"
#include "platform/core/Survivor.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ExtraAdNetwork.h"

namespace skid {

void extra_Ads::onCreated() { (void)claimSurvivor(instance, *this); }

void extra_Ads::onDestroy() { releaseSurvivor(instance, *this); }

void extra_Ads::onStart() {
    // An object that is not the registered instance leaves the network's settings alone.
    if (instance != this) return;
    const PrefsStore* prefs = engine().system<PrefsStore>();
    applyConsent(prefs ? AdConsent::read(*prefs) : ConsentChoice::Unanswered);
}

void extra_Ads::applyConsent(ConsentChoice choice) {
    ExtraAdNetwork* net = engine().system<ExtraAdNetwork>();
    if (!net) return;
    const bool allowed = choice != ConsentChoice::Denied;
    // Automatic caching is switched off on a denial and on again when the choice allows it, so
    // this may be called after every answer.
    net->setAutoCacheAds(allowed);
    if (allowed && !net->hasInterstitial(ExtraAdNetwork::defaultLocation)) net->cacheInterstitial(ExtraAdNetwork::defaultLocation);
}

void extra_Ads::ShowAds() {
    log("Extra ad network");
    ExtraAdNetwork* net = engine().system<ExtraAdNetwork>();
    if (!net) return;
    if (!AdConsent::untoldNetworksAllowed(engine())) {
        log("Extra ad network: not asked while advertising consent is denied");
        return;
    }
    try {
        if (net->hasInterstitial(ExtraAdNetwork::defaultLocation)) net->showInterstitial(ExtraAdNetwork::defaultLocation);
        else net->cacheInterstitial(ExtraAdNetwork::defaultLocation);
    } catch (const std::exception& e) {
        log(std::string("Extra ad network: ") + e.what());
    }
}

void extra_Ads::ShowAdsSecond() {
    // The first call raises count to 1 and shows nothing; the second makes it 2, resets it to 0
    // and calls ShowAds, whether or not an ad is ready.
    if (++count > 1) {
        count = 0;
        ShowAds();
    }
}

} // namespace skid

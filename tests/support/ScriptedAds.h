#pragma once
// The four ad networks and the reachability answer as the tests script them, with the real
// advertising layer over them, wired into an engine in the app's order (DesktopAdWiring).
#include <memory>

#include "ads/AdLayer.h"
#include "platform/core/Engine.h"
#include "platform/services/ScriptedAdMediation.h"
#include "platform/services/ScriptedConnectivity.h"
#include "platform/services/ScriptedExtraAdNetwork.h"
#include "platform/services/ScriptedMainAdNetwork.h"
#include "platform/services/ScriptedVideoAdNetwork.h"

namespace skid::test {

struct ScriptedAds {
    ScriptedConnectivity* connectivity = nullptr;
    ScriptedMainAdNetwork* main = nullptr;
    ScriptedVideoAdNetwork* video = nullptr;
    ScriptedExtraAdNetwork* extra = nullptr;
    ScriptedAdMediation* mediation = nullptr;
    AdLayer* layer = nullptr;

    static ScriptedAds install(Engine& e) {
        ScriptedAds a;
        a.connectivity = &e.addSystemAs<Connectivity>(std::make_unique<ScriptedConnectivity>());
        a.main = &e.addSystemAs<MainAdNetwork>(std::make_unique<ScriptedMainAdNetwork>());
        a.video = &e.addSystemAs<VideoAdNetwork>(std::make_unique<ScriptedVideoAdNetwork>());
        a.extra = &e.addSystemAs<ExtraAdNetwork>(std::make_unique<ScriptedExtraAdNetwork>());
        a.mediation = &e.addSystemAs<AdMediation>(std::make_unique<ScriptedAdMediation>());
        a.layer = &e.addSystemAs<AdPlacements>(std::make_unique<AdLayer>(e));
        return a;
    }

    // No network has anything to show, now or after a load.
    void noneReady() {
        video->rewardedReady = video->defaultReady = false;
        mediation->rewardedAvailable = mediation->interstitialReady = mediation->interstitialFill = false;
        main->fill = extra->fill = false;
        main->rewarded.loaded = extra->cached = false;
        for (auto& i : main->interstitials) i->loaded = false;
    }
};

} // namespace skid::test

/*
 * Chooses the settings file for desktop advertising and registers the ad systems with the engine.
 * The networks and the mediation are built on one shared screen, which install returns to its
 * caller.
 */
#include "app/DesktopAdWiring.h"

#include <cstdlib>
#include <memory>

#include "ads/AdLayer.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopAdMediation.h"
#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopConnectivity.h"
#include "platform/services/DesktopExtraAdNetwork.h"
#include "platform/services/DesktopMainAdNetwork.h"
#include "platform/services/DesktopVideoAdNetwork.h"

namespace skid {

std::string DesktopAdWiring::settingsFile(const std::string& assetsDir) {
    // A variable that is set but empty counts as not set, and the file among the assets is used.
    if (const char* file = std::getenv(environmentVariable); file && *file) return file;
    return assetsDir + "/data/" + DesktopAdSettings::fileName;
}

DesktopAdScreen& DesktopAdWiring::install(Engine& engine, const DesktopAdSettings& s) {
    // Comes first because the networks and the mediation below are constructed with a reference to
    // it.
    DesktopAdScreen& screen = engine.addSystem<DesktopAdScreen>(engine);
    engine.addSystemAs<Connectivity>(std::make_unique<DesktopConnectivity>(s.internet));
    engine.addSystemAs<MainAdNetwork>(std::make_unique<DesktopMainAdNetwork>(s.main, screen));
    engine.addSystemAs<VideoAdNetwork>(std::make_unique<DesktopVideoAdNetwork>(s.video, screen));
    engine.addSystemAs<ExtraAdNetwork>(std::make_unique<DesktopExtraAdNetwork>(s.extra, screen));
    engine.addSystemAs<AdMediation>(std::make_unique<DesktopAdMediation>(s.mediation, screen));
    // After the networks: each frame it settles the sound once they have told their news.
    engine.addSystemAs<AdPlacements>(std::make_unique<AdLayer>(engine));
    return screen;
}

} // namespace skid

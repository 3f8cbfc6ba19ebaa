#pragma once
// Advertising on this desktop: the four ad networks' stand-ins showing on one overlay screen,
// the reachability answer, and the advertising layer over them, wired into the engine as
// their behaviour settings say. Which file holds the settings is the app's choice
// (desktopAdSettingsFile).
#include <string>

namespace skid {

class DesktopAdScreen;
class Engine;
struct DesktopAdSettings;

class DesktopAdWiring {
public:
    static constexpr const char* environmentVariable = "SKIDLINE_DESKTOP_ADS";

    // The file that SKIDLINE_DESKTOP_ADS names, else data/desktop_ads.json of the assets.
    static std::string settingsFile(const std::string& assetsDir);
    static DesktopAdScreen& install(Engine& engine, const DesktopAdSettings& settings);
};

} // namespace skid

#pragma once
// How the desktop stand-ins of the four ad networks behave, so that a developer or a tester can
// make any network ready, slow, failing or absent without a rebuild: read at start from
// assets/data/desktop_ads.json, or from the file that SKIDLINE_DESKTOP_ADS names (the app
// decides which). Every member is optional; what a file leaves out keeps its default.
//
//   {
//     "internet": true,
//     "networks": {
//       "main":      { "available": true, "loadSeconds": 1, "adSeconds": 5, "outcome": "completed" },
//       "video":     { ... }, "extra": { ... }, "mediation": { ... }
//     }
//   }
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/LoadResult.h"

namespace skid {

// How a shown ad ends when the player leaves it alone.
enum class DesktopAdOutcome {
    Completed,  // it runs to the end (a rewarded video pays)
    Skipped,    // it closes early by itself, as if the player had closed it
    Failed,     // it cannot be shown: the network reports a failure
    Throws,     // the network's library throws from its show call
};

struct DesktopAdBehaviour {
    bool available = true;     // false: the network is absent, nothing ever loads
    float loadSeconds = 1.0f;  // real s from asking for an ad to having it: large is slow
    float adSeconds = 5.0f;    // real s the ad stays on screen
    DesktopAdOutcome outcome = DesktopAdOutcome::Completed;
};

struct DesktopAdSettings {
    bool internet = true;
    DesktopAdBehaviour main, video, extra, mediation;

    static constexpr const char* fileName = "desktop_ads.json";

    static LoadResult<DesktopAdSettings> parse(const nlohmann::json& doc, const std::string& file);
    static LoadResult<DesktopAdSettings> loadFile(const std::string& path);
    // "completed", "skipped", "failed" or "throws"; false for anything else.
    static bool parseOutcome(const std::string& text, DesktopAdOutcome& out);
};

} // namespace skid

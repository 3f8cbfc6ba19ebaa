#pragma once
// The advertising objects of a scene: the two managers that live for the app's run
// (mainAdsManager, extra_Ads: the copies a later load brings remove themselves), the scene's
// Video_Ads_Manager, the mediation service's start-up MyAppStart and its two adapters. The
// identifiers come from the settings (data/ads.json). A scene that asks for the player's
// consent hands its prompt's widgets; its buttons answer through MyAppStart, which tells the
// mediation service at once.
#include "content/ConsentPromptLayout.h"

namespace skid {

class Engine;
class Video_Ads_Manager;
struct AdSettings;

class AdObjects {
public:
    // `prompt` may be null: no consent is asked in this scene.
    static Video_Ads_Manager& build(Engine& e, const AdSettings& settings, const ConsentPromptWidgets* prompt);
};

} // namespace skid

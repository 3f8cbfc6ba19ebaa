#pragma once
// What the app hands to the scene builders: where the data is, the shared sound clips, and
// the choices of the command line that shape a scene.
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "progress/myAchievements.h"

namespace skid {

class SoundBank;
class SurfaceTable;
struct EffectsData;

struct GameContext {
    std::string assetsDir;        // assets/ (data files under assetsDir + "/data")
    std::string fontDir;          // the UI fonts (platform/ui/FontFolder.h), empty when none
    SoundBank* sounds = nullptr;  // the game's clips, made once at start-up
    // The road surfaces (data/surfaces.json), read once at start-up; without them tracks and
    // bikes are not checked against the list and roads are drawn plain.
    const SurfaceTable* surfaces = nullptr;
    // The look of the ride's effects (data/effects.json), read once at start-up; without it the
    // effects keep the code's own values.
    const EffectsData* effects = nullptr;
    bool headless = false;        // no window: nothing is drawn, no sound device
    bool autopilot = false;       // the player's bike is ridden by a computer rider
    int track = 0;                // practice ride: entry of data/tracks/index.json
    bool reversed = false;        // practice ride: ridden towards lower node indices
    int bike = 0;                 // entry of data/bikes/index.json
    std::optional<int> level;     // race: the level chosen on the command line (no menu)
    unsigned seed = 1;
    bool developerKeys = false;   // the garage's F1 to F5 (coins, resets): a developer's game only
    myAchievements achievements;  // the platform's identifiers (settings)
    AdSettings ads;               // the ad networks' identifiers (settings, data/ads.json)
};

} // namespace skid

#pragma once
// Puts the player's settings into effect on the engine: the master volume on the listener,
// the graphics preset and render scale on the renderer, fullscreen on the window. The app
// does it once at start-up, before the first frame; the settings page after each change.
// Tilt sensitivity is the race's to apply to the player's bike (it reads PlayerSettings).
namespace skid {

class Engine;
struct PlayerSettings;

class SettingsApplier {
public:
    static void apply(Engine& engine, const PlayerSettings& settings);
    // The settings of the engine's saved record (defaults without one).
    static void applySaved(Engine& engine);
    // The graphics preset in effect (PlayerSettings::kLow ... kHigh): the player's choice, or
    // the one the renderer picked by itself.
    static int graphicsInEffect(const Engine& engine, const PlayerSettings& settings);
};

} // namespace skid

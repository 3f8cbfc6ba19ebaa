/*
 * Turns a PlayerSettings value into calls on the engine's audio, renderer and window. apply()
 * treats each system as optional, applySaved() feeds it from the preference store, and
 * graphicsInEffect() answers from the settings or, for the automatic choice, from the renderer's
 * current preset.
 */
#include "frontend/SettingsApplier.h"

#include "frontend/PlayerSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"

namespace skid {

namespace {

GraphicsPreset presetFor(const Renderer& renderer, const PlayerSettings& s) {
    // A graphics value other than the three named ones, the automatic one included, lets the
    // renderer's name decide.
    GraphicsPreset p = s.graphics == PlayerSettings::kLow      ? GraphicsPreset::forQuality(GraphicsQuality::Low)
                       : s.graphics == PlayerSettings::kMedium ? GraphicsPreset::forQuality(GraphicsQuality::Medium)
                       : s.graphics == PlayerSettings::kHigh   ? GraphicsPreset::forQuality(GraphicsQuality::High)
                                                               : GraphicsPreset::forRenderer(renderer.glRendererName());
    // An explicit percentage replaces the preset's own scale, so 75 gives 0.75; automatic keeps
    // what the preset brought.
    if (s.renderScalePercent != PlayerSettings::kAutomatic)
        p.renderScale = static_cast<float>(s.renderScalePercent) / 100.0f;
    return p;
}

} // namespace

void SettingsApplier::apply(Engine& engine, const PlayerSettings& s) {
    if (AudioSystem* audio = engine.system<AudioSystem>()) audio->listener().setMasterVolume(s.masterVolume());
    Renderer* renderer = engine.system<Renderer>();
    if (!renderer) return;
    // Headless there is no GL to choose for: the preset stays as it is.
    if (renderer->hasGl()) renderer->setPreset(presetFor(*renderer, s));
    // A hidden window (screenshots) never covers the screen.
    Window* window = renderer->mode() == RenderMode::Windowed ? renderer->window() : nullptr;
    // The window is touched only when its state differs, so changing the volume does not switch
    // the screen mode again.
    if (window && window->fullscreen() != s.fullscreen) window->setFullscreen(s.fullscreen);
}

void SettingsApplier::applySaved(Engine& engine) {
    const PrefsStore* prefs = engine.system<PrefsStore>();
    apply(engine, prefs ? PlayerSettings::read(*prefs) : PlayerSettings{});
}

int SettingsApplier::graphicsInEffect(const Engine& engine, const PlayerSettings& s) {
    if (s.graphics != PlayerSettings::kAutomatic) return s.graphics;
    const Renderer* r = engine.system<Renderer>();
    // Without a renderer the answer is high, as it is for a quality that is neither low nor
    // medium.
    const GraphicsQuality q = r ? r->preset().quality : GraphicsQuality::High;
    return q == GraphicsQuality::Low ? PlayerSettings::kLow : q == GraphicsQuality::Medium ? PlayerSettings::kMedium
                                                                                            : PlayerSettings::kHigh;
}

} // namespace skid

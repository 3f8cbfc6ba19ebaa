/*
 * Handles the buttons of the settings panel. Each change works out a new value from the saved
 * record and passes through store(), which writes it, applies the whole record and redraws the
 * page. No setting is cached here, so the preference store stays the one source for both steps and
 * display.
 */
#include "frontend/SettingsPage.h"

#include <string>

#include "frontend/MenuToggleSwitch.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SettingsApplier.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

std::string percent(int p) { return std::to_string(p) + "%"; }

void setText(UiText* t, std::string text) {
    if (t) t->text = std::move(text);
}

} // namespace

PlayerSettings SettingsPage::settings() const {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    return prefs ? PlayerSettings::read(*prefs) : PlayerSettings{};
}

void SettingsPage::store(std::string_view key, int value) {
    PrefsStore* prefs = engine().system<PrefsStore>();
    if (!prefs) return;
    prefs->writeInt(key, value);
    // Applying comes before refresh() because the graphics highlight may be read back from the
    // renderer's preset. The record is read again so that the settings applied include the value
    // just written.
    SettingsApplier::apply(engine(), PlayerSettings::read(*prefs));
    refresh();
}

void SettingsPage::changeVolume(int direction) {
    store(PlayerSettings::VolumeKey, PlayerSettings::stepVolume(settings().volumePercent, direction));
}

void SettingsPage::changeRenderScale(int direction) {
    store(PlayerSettings::RenderScaleKey, PlayerSettings::stepRenderScale(settings().renderScalePercent, direction));
}

void SettingsPage::changeTilt(int direction) {
    store(PlayerSettings::TiltKey, PlayerSettings::stepTilt(settings().tiltPercent, direction));
}

void SettingsPage::SetGraphics(int quality) {
    if (quality < PlayerSettings::kLow || quality > PlayerSettings::kHigh) return;
    store(PlayerSettings::GraphicsKey, quality);
}

void SettingsPage::toggle(MenuToggleSwitch* shown, std::string_view key, bool on) {
    // The slide starts before store(), whose refresh() leaves a playing switch alone; in the other
    // order setOn() would put the knob at its new place first.
    if (shown) shown->Play(on ? MenuToggleSwitch::kOn : MenuToggleSwitch::kOff);
    store(key, on ? 1 : 0);
}

void SettingsPage::ToggleFullscreen() { toggle(fullscreenSwitch, PlayerSettings::FullscreenKey, !settings().fullscreen); }

void SettingsPage::ToggleTouchButtons() {
    toggle(touchButtonsSwitch, PlayerSettings::TouchButtonsKey, !settings().touchButtonsShown);
}

void SettingsPage::refresh() {
    const PlayerSettings s = settings();
    setText(volumeText, percent(s.volumePercent));
    setText(renderScaleText, s.renderScalePercent == PlayerSettings::kAutomatic ? "AUTO" : percent(s.renderScalePercent));
    setText(tiltText, percent(s.tiltPercent));
    const int graphics = SettingsApplier::graphicsInEffect(engine(), s);
    // Button indices start at 0 and quality values at 1, so a graphics value of 2 highlights
    // graphicsButtons[1].
    for (int q = 0; q < 3; ++q)
        if (graphicsButtons[q]) graphicsButtons[q]->color = q + 1 == graphics ? kChosen : kNotChosen;
    if (fullscreenSwitch && !fullscreenSwitch->playing()) fullscreenSwitch->setOn(s.fullscreen);
    if (touchButtonsSwitch && !touchButtonsSwitch->playing()) touchButtonsSwitch->setOn(s.touchButtonsShown);
}

} // namespace skid

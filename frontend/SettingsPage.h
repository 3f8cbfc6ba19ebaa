#pragma once
// The settings beyond the main menu's three switches, on the same panel: master volume,
// graphics preset and render scale, tilt sensitivity, fullscreen and whether the riding
// screen shows its touch buttons from the start. Each change is written
// at once under its own key (PlayerSettings) and put into effect (SettingsApplier); the page
// shows what is in effect each time it opens, so a preset the renderer picked by itself
// shows as the one it picked.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class MenuToggleSwitch;
class UiImage;
class UiText;
struct PlayerSettings;

class SettingsPage : public Component {
public:
    static constexpr Vec4 kChosen{0.16f, 0.45f, 0.85f, 0.95f};
    static constexpr Vec4 kNotChosen{0.25f, 0.27f, 0.32f, 0.95f};

    UiText* volumeText = nullptr;
    UiText* renderScaleText = nullptr;
    UiText* tiltText = nullptr;
    UiImage* graphicsButtons[3] = {nullptr, nullptr, nullptr};  // low, medium, high
    MenuToggleSwitch* fullscreenSwitch = nullptr;
    MenuToggleSwitch* touchButtonsSwitch = nullptr;

    void VolumeDown() { changeVolume(-1); }
    void VolumeUp() { changeVolume(1); }
    // 1 low, 2 medium, 3 high; anything else changes nothing.
    void SetGraphics(int quality);
    void RenderScaleDown() { changeRenderScale(-1); }
    void RenderScaleUp() { changeRenderScale(1); }
    void TiltDown() { changeTilt(-1); }
    void TiltUp() { changeTilt(1); }
    void ToggleFullscreen();
    void ToggleTouchButtons();

    // Texts and highlights from the saved record and the renderer.
    void refresh();

protected:
    void onEnable() override { refresh(); }

private:
    void changeVolume(int direction);
    void changeRenderScale(int direction);
    void changeTilt(int direction);
    void store(std::string_view key, int value);
    // Flips a switch's setting, its knob sliding across as the value is written.
    void toggle(MenuToggleSwitch* shown, std::string_view key, bool on);
    PlayerSettings settings() const;
};

} // namespace skid

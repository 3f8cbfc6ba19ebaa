#pragma once
// Devices through SDL: keyboard, game controllers (plugged in and out while running),
// mouse and fingers as pointers, and the phone's accelerometer. On a desktop Z/X or the
// right stick stand in for tilting the phone (acceleration.x).
//
// Axes: "Horizontal" = arrows/A-D + left stick x; "Vertical" = arrows/W-S + right trigger
// - left trigger - left stick y. Button "Jump" = space or controller A. Each axis is
// clamped to -1 ... 1 after summing.
#include <map>
#include <optional>
#include <utility>

#include "platform/input/InputBackend.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace skid {

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;
    ~SdlInputBackend() override;

    void poll(InputState& state, float realDt) override;
    // The window was closed (or the system asked the app to quit).
    bool quitRequested() const { return quit_; }
    // The window lost (false) or regained (true) the keyboard focus since the last call.
    std::optional<bool> takeFocusChange() { return std::exchange(focusChange_, std::nullopt); }
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

    // Handles one event as poll does (tests feed synthetic events).
    void handle(const SDL_Event& e);
    // The game's key for an SDL scancode, if it has one.
    static std::optional<Key> keyForScancode(int scancode);
    // Stick value with the dead zone removed and the rest rescaled to 0 ... 1.
    static float deadZone(float v, float zone = 0.15f);

private:
    void openController(int deviceIndex);
    void closeController(int instanceId);
    void pointer(long long id, const Vec2& pos, bool down, bool up);
    Vec2 windowPixels(unsigned windowId, float nx, float ny) const;
    float controllerAxis(int axis) const;
    bool controllerButton(int button) const;

    bool ownsSubsystems_ = false;
    bool quit_ = false;
    std::optional<bool> focusChange_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> wentDown_{};  // since the last poll: a tap inside one frame counts
    std::map<int, _SDL_GameController*> controllers_;  // instance id → device
    _SDL_Sensor* accelerometer_ = nullptr;
    Vec3 sensorG_{0.0f, -1.0f, 0.0f};
    std::map<long long, Touch> pointers_;  // SDL finger id (or -1 for the mouse) → pointer
};

} // namespace skid

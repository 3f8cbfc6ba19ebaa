/*
 * Turns SDL events and device readings into one InputState per frame. Events go through handle,
 * which only records them in members: held_ and wentDown_ for keys, pointers_ for mouse and
 * fingers, sensorG_ for tilt. poll drains the event queue first, then builds the state from those
 * members and from controller values read on the spot, and finally clears whatever must last a
 * single frame. Quit and focus changes bypass the state and wait in members for the caller to ask.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

constexpr float kStandardGravity = 9.80665f;  // m/s² per g
constexpr float kKeyTilt = 0.6f;              // g of sideways tilt that Z/X stand for
// Starting and quitting use this same mask, so SDL's per-subsystem reference counts stay balanced.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

struct KeyMap {
    SDL_Scancode code;
    Key key;
};

constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_SPACE, Key::Space},       {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift}, {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},     {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_F1, Key::F1},             {SDL_SCANCODE_F2, Key::F2},  // developer keys
    {SDL_SCANCODE_F3, Key::F3},             {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_UP, Key::Up},             {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},         {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_AC_BACK, Key::Escape},    // the phone's back button
};

bool isHeld(const std::array<bool, static_cast<size_t>(Key::Count)>& held, Key k) {
    return held[static_cast<size_t>(k)];
}

// Two keys for one direction count once and opposite directions cancel: Left and A together give
// -1, and adding D gives 0.
float keyAxis(const std::array<bool, static_cast<size_t>(Key::Count)>& held, Key neg1, Key neg2, Key pos1,
              Key pos2) {
    const float pos = (isHeld(held, pos1) || isHeld(held, pos2)) ? 1.0f : 0.0f;
    const float neg = (isHeld(held, neg1) || isHeld(held, neg2)) ? 1.0f : 0.0f;
    return pos - neg;
}

} // namespace

SdlInputBackend::SdlInputBackend() {
    // Fingers report as fingers only; the mouse as the mouse only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Set before the joystick subsystem starts, so that a phone's accelerometer is not listed as a
    // joystick as well.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // Recorded only on success, because the destructor must not quit subsystems that this object
    // failed to start.
    if (SDL_InitSubSystem(kSubsystems) == 0) ownsSubsystems_ = true;
    // SDL also queues an added event for controllers present at startup; openController drops
    // those duplicates by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) openController(i);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            break;
        }
}

SdlInputBackend::~SdlInputBackend() {
    // Devices are closed before their subsystems shut down, while the handles are still valid.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (ownsSubsystems_) SDL_QuitSubSystem(kSubsystems);
}

// Letters and 1 to 9 are mapped by offset, so Key must list A to Z and Num1 to Num9 in unbroken
// order: SDL_SCANCODE_C lies two past A and gives Key::A + 2. SDL puts 0 after 9, hence its own
// case. A scancode without a key gives nullopt.
std::optional<Key> SdlInputBackend::keyForScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return Key::Num0;
    for (const KeyMap& k : kKeys)
        if (k.code == scancode) return k.key;
    return std::nullopt;
}

// Rescaling makes the output start from 0 at the zone's edge instead of jumping. With zone 0.15,
// an input of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives -0.5. The zone must be
// below 1, and a non-finite input reads as 0.
float SdlInputBackend::deadZone(float v, float zone) {
    if (!std::isfinite(v)) return 0.0f;
    const float a = std::abs(v);
    if (a <= zone) return 0.0f;
    return std::copysign(std::min((a - zone) / (1.0f - zone), 1.0f), v);
}

void SdlInputBackend::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // A device index shifts as controllers come and go, while the instance id stays with one
    // connection, so the map is keyed by the id.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers_.count(id)) {
        // Opening an already open controller raises SDL's reference count; this close gives back
        // the extra reference and leaves the stored handle usable.
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
}

void SdlInputBackend::closeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

// Scales a finger's 0 to 1 coordinates to the window size, the units mouse events use. Without the
// event's window it takes the focused one, and failing that 1280 x 720, where (0.5, 0.5) becomes
// (640, 360).
Vec2 SdlInputBackend::windowPixels(unsigned windowId, float nx, float ny) const {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GetKeyboardFocus();
    int width = 1280, height = 720;
    if (w) SDL_GetWindowSize(w, &width, &height);
    return Vec2(nx * static_cast<float>(width), ny * static_cast<float>(height));
}

// Only a press creates an entry, so mouse motion with no button down reports nothing. A release
// just marks the entry, and poll removes it after reporting; a press and release between two polls
// therefore arrive as one touch with both flags set.
void SdlInputBackend::pointer(long long id, const Vec2& pos, bool down, bool up) {
    auto it = pointers_.find(id);
    if (down) {
        Touch& t = pointers_[id];
        t.id = static_cast<int>(id);
        t.position = pos;
        t.pressed = true;
        t.released = false;
        return;
    }
    if (it == pointers_.end()) return;  // motion or release of a pointer we never saw go down
    it->second.position = pos;
    if (up) it->second.released = true;
}

void SdlInputBackend::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        // Only the latest change is kept until takeFocusChange collects it.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChange_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChange_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat would otherwise set wentDown_ again and report a fresh press while the key
        // stays down.
        if (e.key.repeat) break;
        if (auto k = keyForScancode(e.key.keysym.scancode)) {
            held_[static_cast<size_t>(*k)] = e.type == SDL_KEYDOWN;
            if (e.type == SDL_KEYDOWN) wentDown_[static_cast<size_t>(*k)] = true;
        }
        break;
    // For an added controller SDL passes a device index in which, for a removed one an instance
    // id.
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(-1, Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                e.type == SDL_MOUSEBUTTONDOWN, e.type == SDL_MOUSEBUTTONUP);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(-1, Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), false, false);
        break;
    // The mask clears the sign, so a finger id can never collide with the mouse's -1.
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // Finger ids are small numbers on every platform we know; the mouse keeps -1.
        pointer(static_cast<long long>(e.tfinger.fingerId) & 0x7FFFFFFF,
                windowPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y), e.type == SDL_FINGERDOWN,
                e.type == SDL_FINGERUP);
        break;
    case SDL_SENSORUPDATE:
        // Other sensors may send updates too. SDL reports m/s², so dividing turns 9.80665 into 1
        // g.
        if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
            sensorG_ = Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / kStandardGravity;
        break;
    default: break;
    }
}

// The controller pushed furthest wins, whatever the sign; with none connected the result is 0.
// SDL's lowest value, -32768, divides to just under -1, hence the clamp.
float SdlInputBackend::controllerAxis(int axis) const {
    float best = 0.0f;
    for (const auto& [id, c] : controllers_) {
        const float v = static_cast<float>(SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis))) /
                        32767.0f;
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return std::clamp(best, -1.0f, 1.0f);
}

bool SdlInputBackend::controllerButton(int button) const {
    return std::any_of(controllers_.begin(), controllers_.end(), [button](const auto& kv) {
        return SDL_GameControllerGetButton(kv.second, static_cast<SDL_GameControllerButton>(button)) != 0;
    });
}

void SdlInputBackend::poll(InputState& state, float) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);

    for (size_t i = 0; i < held_.size(); ++i) {
        // Reads state.held as the previous frame's value, so it must run before the assignment
        // below. A key released and pressed again between polls still counts as pressed, through
        // wentDown_.
        state.pressed[i] = wentDown_[i] || (held_[i] && !state.held[i]);
        // A key tapped within one frame reads as held for that frame.
        state.held[i] = held_[i] || wentDown_[i];
    }
    wentDown_.fill(false);
    const float stickX = deadZone(controllerAxis(SDL_CONTROLLER_AXIS_LEFTX));
    const float stickY = deadZone(controllerAxis(SDL_CONTROLLER_AXIS_LEFTY));
    // Triggers rest at 0 and subtract from each other, so pulling both fully cancels out.
    const float triggers = deadZone(controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.05f) -
                           deadZone(controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.05f);
    const float horizontal = keyAxis(held_, Key::Left, Key::A, Key::Right, Key::D) + stickX;
    // SDL's stick y grows downwards.
    const float vertical = keyAxis(held_, Key::Down, Key::S, Key::Up, Key::W) + triggers - stickY;
    state.axes["Horizontal"] = std::clamp(horizontal, -1.0f, 1.0f);
    state.axes["Vertical"] = std::clamp(vertical, -1.0f, 1.0f);
    state.buttons["Jump"] = held_[static_cast<size_t>(Key::Space)] || controllerButton(SDL_CONTROLLER_BUTTON_A);

    if (accelerometer_) {
        state.acceleration = sensorG_;
    } else {
        // Z and X are passed twice because keyAxis takes two keys per direction. X alone gives
        // 0.6; with the right stick fully right the sum is 1.6, clamped to 1 below.
        const float tilt = keyAxis(held_, Key::Z, Key::Z, Key::X, Key::X) * kKeyTilt +
                           deadZone(controllerAxis(SDL_CONTROLLER_AXIS_RIGHTX));
        state.acceleration = Vec3(std::clamp(tilt, -1.0f, 1.0f), -1.0f, 0.0f);
    }
    // Rebuilt in id order, which puts the mouse first. This must come before the loop below clears
    // the edges and erases released pointers.
    state.touches.clear();
    for (const auto& [id, t] : pointers_) state.touches.push_back(t);
    // Released pointers are reported once; the rest lose this frame's edges.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->second.released) {
            // erase returns the next entry, so only the other branch advances the iterator.
            it = pointers_.erase(it);
        } else {
            it->second.pressed = false;
            ++it;
        }
    }
}

} // namespace skid

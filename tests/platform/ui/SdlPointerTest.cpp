// The SDL backend with synthetic device events: keys to axes and buttons, desktop tilt keys,
// and fingers and the mouse through Input to widgets.
#include <gtest/gtest.h>
#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace skid {
namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Positions are fractions of the window, from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

TEST(SdlInputBackend, TheWindowLosingAndRegainingTheFocusIsReportedOnce) {
    SdlInputBackend sdl;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(e);
    // Taking the change also clears it, so the second call returns nothing. The optional keeps "no
    // change" apart from "focus lost", which is false.
    EXPECT_EQ(sdl.takeFocusChange(), false);
    EXPECT_EQ(sdl.takeFocusChange(), std::nullopt);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    sdl.handle(e);
    EXPECT_EQ(sdl.takeFocusChange(), true);
}

TEST(SdlInputBackend, KeysDriveAxesJumpAndTilt) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        float horizontal, vertical, tiltX;
        bool jump;
    };
    // Opposite keys cancel out to 0, and two keys for the same direction give 1, not 2.
    const std::vector<Case> cases = {
        {{}, 0, 0, 0, false},
        {{SDL_SCANCODE_RIGHT}, 1, 0, 0, false},
        {{SDL_SCANCODE_A}, -1, 0, 0, false},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0, 0, false},
        {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, 0, 1, 0, false},
        {{SDL_SCANCODE_S}, 0, -1, 0, false},
        {{SDL_SCANCODE_SPACE}, 0, 0, 0, true},
        {{SDL_SCANCODE_X}, 0, 0, 0.6f, false},
        {{SDL_SCANCODE_Z}, 0, 0, -0.6f, false},
    };
    SdlInputBackend sdl;
    for (const Case& c : cases) {
        InputState st;
        for (SDL_Scancode k : c.keys) sdl.handle(keyEvent(k, true));
        sdl.poll(st, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(st.axes["Horizontal"], c.horizontal);
        EXPECT_FLOAT_EQ(st.axes["Vertical"], c.vertical);
        EXPECT_EQ(st.buttons["Jump"], c.jump);
        // Tilt is compared only when no controller is connected to the machine running the test;
        // the axes and the jump button are checked either way.
        if (sdl.controllerCount() == 0) {
            EXPECT_NEAR(st.acceleration.x, c.tiltX, 1e-6f);
        }
        // The backend is shared by all rows and remembers held keys, so they are released and
        // polled before the next row starts.
        for (SDL_Scancode k : c.keys) sdl.handle(keyEvent(k, false));
        sdl.poll(st, 1.0f / 60.0f);
    }
}

TEST(SdlInputBackend, TapWithinOneFrameIsPressedOnce) {
    SdlInputBackend sdl;
    InputState st;
    // Press and release both arrive before the poll. Reading only the final key state would lose
    // the tap, so the backend has to remember the press until it is polled.
    sdl.handle(keyEvent(SDL_SCANCODE_G, true));
    sdl.handle(keyEvent(SDL_SCANCODE_G, false));
    st.clearFrameEdges();
    sdl.poll(st, 0.016f);
    EXPECT_TRUE(st.pressed[static_cast<size_t>(Key::G)]);
    // Clears the edge from the first poll, so a press seen after the second one would have to be a
    // repeat from the backend.
    st.clearFrameEdges();
    sdl.poll(st, 0.016f);
    EXPECT_FALSE(st.pressed[static_cast<size_t>(Key::G)]);
    EXPECT_FALSE(st.held[static_cast<size_t>(Key::G)]);
}

TEST(SdlInputBackend, ScancodesAndDeadZone) {
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_C), Key::C);
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_0), Key::Num0);
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_5), Key::Num5);
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_F11), Key::F11);
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_F2), Key::F2);
    EXPECT_EQ(SdlInputBackend::keyForScancode(SDL_SCANCODE_KP_ENTER), Key::KeypadEnter);
    EXPECT_FALSE(SdlInputBackend::keyForScancode(SDL_SCANCODE_F12));
    EXPECT_FLOAT_EQ(SdlInputBackend::deadZone(0.1f), 0.0f);
    EXPECT_FLOAT_EQ(SdlInputBackend::deadZone(-1.0f), -1.0f);
    // Values past the dead zone are stretched so that full deflection stays 1. With a linear
    // stretch from 0.15 this is (0.575 - 0.15) / 0.85 = 0.5.
    EXPECT_NEAR(SdlInputBackend::deadZone(0.575f), 0.5f, 1e-5f);
}

// Two fingers on two on-screen buttons, through the real backend, Input and the UI system.
TEST(SdlInputBackend, FingersReachWidgets) {
    Engine engine;
    auto backend = std::make_unique<SdlInputBackend>();
    // Taken before the backend is moved into Input, which owns it from then on; the test still
    // needs it to feed in events.
    SdlInputBackend& sdl = *backend;
    engine.addSystem<Input>(std::move(backend));
    engine.addSystem<UiSystem>();  // 1280 x 720 without a window: the fallback finger scale
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    int left = 0, right = 0;
    // The click counter is captured by reference, so it has to outlive the clicks on the button.
    auto make = [&](const char* name, Vec2 at, int& clicks) -> UiButton& {
        GameObject& o = engine.createObject(name, &canvas.transform());
        UiRect& r = o.addComponent<UiRect>();
        r.anchoredPosition = at;
        r.sizeDelta = {200, 200};
        o.addComponent<UiImage>();
        UiButton& b = o.addComponent<UiButton>();
        b.onClick.push_back([&clicks] { ++clicks; });
        return b;
    };
    UiButton& l = make("Left", {-400, 0}, left);
    UiButton& r = make("Right", {400, 0}, right);
    engine.frame(0.016f);
    // Turns canvas positions measured from the centre into window fractions: the left button is at
    // 240 / 1280 = 0.1875, the right one at 1040 / 1280 = 0.8125.
    const float lx = (640.0f - 400.0f) / 1280.0f, rx = (640.0f + 400.0f) / 1280.0f;
    sdl.handle(finger(SDL_FINGERDOWN, 11, lx, 0.5f));
    sdl.handle(finger(SDL_FINGERDOWN, 12, rx, 0.5f));
    engine.frame(0.016f);
    EXPECT_TRUE(l.pressed());
    EXPECT_TRUE(r.pressed());
    // Lifting over the button counts as a click. The other finger stays down, which shows that
    // fingers are told apart by their id.
    sdl.handle(finger(SDL_FINGERUP, 12, rx, 0.5f));
    engine.frame(0.016f);
    EXPECT_TRUE(l.pressed());
    EXPECT_EQ(right, 1);
    // The middle of the window is x = 640, while the left button covers 140 to 340, so the finger
    // lifts outside it and no click is counted.
    sdl.handle(finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f));  // slid off before lifting
    sdl.handle(finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    engine.frame(0.016f);
    // A second frame before the list is checked, so an ended touch may still be listed during the
    // first.
    engine.frame(0.016f);
    EXPECT_FALSE(l.pressed());
    EXPECT_EQ(left, 0);
    const Input& in = *engine.system<Input>();
    EXPECT_TRUE(in.touches().empty()) << "lifted fingers leave the list";
}

} // namespace
} // namespace skid

#pragma once
// One frame's worth of device state, filled by an input backend.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace skid {

struct Touch {
    int id = 0;            // stable while the finger is down; the mouse is id -1
    Vec2 position{0.0f};   // screen pixels, origin top left
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
};

struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed{};  // went down this frame
    std::map<std::string, float> axes;      // "Horizontal", "Vertical", -1 ... 1
    std::map<std::string, bool> buttons;    // "Jump"
    Vec3 acceleration{0.0f, -1.0f, 0.0f};   // device acceleration in g (phone lying flat: -1 y)
    std::vector<Touch> touches;             // fingers and the mouse button

    void clearFrameEdges() {
        pressed.fill(false);
        for (auto& t : touches) t.pressed = t.released = false;
    }
};

} // namespace skid

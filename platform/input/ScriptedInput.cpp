/*
 * Plays back scripted input: each poll copies next_ into the caller's state and derives pressed
 * from that state's previous held flags. Taps and touch edges last one poll; the rest persists.
 */
#include "platform/input/ScriptedInput.h"

namespace skid {

void ScriptedInput::holdKey(Key k, bool down) { next_.held[static_cast<size_t>(k)] = down; }

void ScriptedInput::tapKey(Key k) { tapped_[static_cast<size_t>(k)] = true; }

void ScriptedInput::releaseAll() {
    next_ = InputState{};
    tapped_.fill(false);
}

void ScriptedInput::poll(InputState& state, float) {
    const auto previous = state.held;
    state.axes = next_.axes;
    state.buttons = next_.buttons;
    state.acceleration = next_.acceleration;
    state.touches = next_.touches;
    for (size_t i = 0; i < state.held.size(); ++i) {
        const bool held = next_.held[i] || tapped_[i];
        // Tapping a key already held in the last frame gives no new press.
        state.pressed[i] = held && !previous[i];
        state.held[i] = held;
    }
    tapped_.fill(false);
    for (auto& t : next_.touches) t.pressed = t.released = false;
}

} // namespace skid

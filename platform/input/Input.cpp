/*
 * Answers lookups by name from state the backend refills each frame, with on-screen keys stored
 * apart from it.
 */
#include "platform/input/Input.h"

#include <string>

namespace skid {

Input::Input(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}

float Input::axis(std::string_view name) const {
    auto it = state_.axes.find(std::string(name));
    return it == state_.axes.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const {
    auto it = state_.buttons.find(std::string(name));
    return it != state_.buttons.end() && it->second;
}

void Input::holdScreenKey(Key k, bool held) {
    // Only a change from up to down counts as a press, so repeated holds add none.
    if (held && !screenHeld_[index(k)]) screenPressed_[index(k)] = true;
    screenHeld_[index(k)] = held;
}

void Input::beginFrame(Engine&, float realDt) {
    state_.clearFrameEdges();
    // Only the press edge ends here; screenHeld_ lasts until released.
    screenPressed_.fill(false);
    if (backend_) backend_->poll(state_, realDt);
}

} // namespace skid

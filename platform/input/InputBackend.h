#pragma once
#include "platform/input/InputState.h"

namespace skid {

// Where device state comes from: SDL on a desktop or phone, a script in tests.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Fills `state` for the frame that starts now. Edges (pressed/released) are for this
    // frame only; the Input system clears them before calling.
    virtual void poll(InputState& state, float realDt) = 0;
};

} // namespace skid

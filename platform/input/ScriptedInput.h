#pragma once
// Test backend: the test sets what the devices do, frame by frame.
#include "platform/input/InputBackend.h"

namespace skid {

class ScriptedInput : public InputBackend {
public:
    void setAxis(const std::string& name, float v) { next_.axes[name] = v; }
    void setButton(const std::string& name, bool down) { next_.buttons[name] = down; }
    // Holding a key makes it "pressed" in the first frame it is held.
    void holdKey(Key k, bool down);
    // Pressed in the next frame only (held for that one frame).
    void tapKey(Key k);
    void setAcceleration(const Vec3& a) { next_.acceleration = a; }
    void setTouches(std::vector<Touch> touches) { next_.touches = std::move(touches); }
    void releaseAll();

    void poll(InputState& state, float realDt) override;

private:
    InputState next_;
    std::array<bool, static_cast<size_t>(Key::Count)> tapped_{};
};

} // namespace skid

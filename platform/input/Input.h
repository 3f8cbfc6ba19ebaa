#pragma once
// Named axes and buttons, keys, device acceleration and pointers, read once per frame from a
// backend. Game code reads this through engine.system<Input>().
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputBackend.h"

namespace skid {

class Input : public EngineSystem {
public:
    explicit Input(std::unique_ptr<InputBackend> backend = nullptr);

    void setBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
    InputBackend* backend() const { return backend_.get(); }

    float axis(std::string_view name) const;      // 0 for an unknown axis
    bool button(std::string_view name) const;     // false for an unknown button
    bool key(Key k) const { return state_.held[index(k)] || screenHeld_[index(k)]; }
    bool keyPressed(Key k) const { return state_.pressed[index(k)] || screenPressed_[index(k)]; }
    // A key held by an on-screen control (a phone has no shift key for the boost): game code
    // that reads keys sees it like the keyboard's, pressed in the frame it goes down.
    void holdScreenKey(Key k, bool held);
    Vec3 acceleration() const { return state_.acceleration; }
    const std::vector<Touch>& touches() const { return state_.touches; }
    const InputState& state() const { return state_; }

    void beginFrame(Engine&, float realDt) override;

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }

    std::unique_ptr<InputBackend> backend_;
    InputState state_;
    std::array<bool, static_cast<size_t>(Key::Count)> screenHeld_{}, screenPressed_{};
};

} // namespace skid

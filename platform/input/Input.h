#pragma once
// Named axes and buttons, keys, device acceleration and pointers, read once per frame from a
// backend. Game code reads this through engine.system<Input>().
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
    bool key(Key k) const { return state_.held[static_cast<size_t>(k)]; }
    bool keyPressed(Key k) const { return state_.pressed[static_cast<size_t>(k)]; }
    Vec3 acceleration() const { return state_.acceleration; }
    const std::vector<Touch>& touches() const { return state_.touches; }
    const InputState& state() const { return state_; }

    void beginFrame(Engine&, float realDt) override;

private:
    std::unique_ptr<InputBackend> backend_;
    InputState state_;
};

} // namespace skid

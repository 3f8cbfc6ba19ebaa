#pragma once
// The named animations of one screen or panel (its opening and closing, a list sliding in):
// each clip slides the widget from an offset of its place to another and scales it, eased,
// over its duration in scaled game time. A clip may show the widget as it starts and hide it
// as it ends, which is how a screen "takes itself away". Playing a clip stops the one before
// it; an unknown name is logged and changes nothing. A clip may name the clip that follows it
// (an intro that ends in a state of its own).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class UiScreenAnimation : public Component {
public:
    struct Clip {
        std::string name;
        float duration = 0.3f;        // s
        Vec2 fromOffset{0.0f};        // canvas units from the widget's place
        Vec2 toOffset{0.0f};
        float fromScale = 1.0f;
        float toScale = 1.0f;
        bool showAtStart = true;
        bool hideAtEnd = false;
        std::string then;  // played as this one ends; empty: none
    };
    std::vector<Clip> clips;

    void Play(std::string_view clip);
    // The clip playing now, or the last one played; empty before the first.
    const std::string& current() const { return current_; }
    bool playing() const { return clip_ != nullptr; }

protected:
    void update() override;

private:
    void apply(float t);
    void finish();

    const Clip* clip_ = nullptr;
    std::string current_;
    float time_ = 0.0f;
    Vec2 home_{0.0f};  // the widget's place as built
    bool haveHome_ = false;
};

} // namespace skid

#pragma once
// An animation state machine as designed: named parameters (float, bool, integer), named
// states that each play a motion, and transitions between them. A transition leaves its state
// (or any state) when all its conditions hold and, when it has an exit time, once the state
// has played that far (in passes of its motion, 1 = once through); it then fades to its
// target over `duration` seconds. Shared, read-only, by every Animator that plays it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationMotion.h"

namespace skid {

struct AnimatorParameter {
    enum class Type { Float, Bool, Int };
    std::string name;
    Type type = Type::Float;
    float defaultValue = 0.0f;  // bools and integers are held as floats too
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;
    Mode mode = Mode::If;
    float threshold = 0.0f;

    bool holds(float value) const;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.0f;            // s of cross-fade
    std::optional<float> exitTime;    // passes of the source state's motion
};

struct AnimatorState {
    std::string name;
    AnimationMotion motion;  // no clip and no blend: the bind pose
    float speed = 1.0f;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(std::string_view state) const;
    int findParameter(std::string_view parameter) const;
};

} // namespace skid

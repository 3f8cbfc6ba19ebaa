/*
 * Resolves state and parameter names to indices by linear scan, and tests one parameter value
 * against one condition.
 */
#include "platform/anim/AnimatorController.h"

namespace skid {

// If and IfNot ignore the threshold.
bool AnimatorCondition::holds(float value) const {
    switch (mode) {
    case Mode::If: return value != 0.0f;
    case Mode::IfNot: return value == 0.0f;
    case Mode::Greater: return value > threshold;
    case Mode::Less: return value < threshold;
    case Mode::Equals: return value == threshold;
    case Mode::NotEqual: return value != threshold;
    }
    return false;
}

// The first of two equal names wins. A miss returns -1, the value of kAnyState, so check it before
// storing it in a transition.
int AnimatorController::findState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

} // namespace skid

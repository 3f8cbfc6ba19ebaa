#pragma once
// A screen or dialog that the keyboard's Esc (a phone's back button) backs out of. While
// several are shown, the one with the highest priority answers, the latest made among equals:
// a question over a screen takes Esc from it. A scope without a back action swallows Esc (a
// loading screen, which nothing may leave).
#include <functional>

#include "platform/core/Component.h"

namespace skid {

class UiFocusScope : public Component {
public:
    int priority = 0;
    std::function<void()> onBack;

    // The shown scope that answers Esc now, or none.
    static UiFocusScope* top(const Engine& engine);
};

} // namespace skid

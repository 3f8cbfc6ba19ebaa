#pragma once
// Fades a widget and everything under it together: its alpha multiplies every picture and
// text below (groups inside groups multiply). Pointers still reach a faded widget, so a
// control faded out of sight keeps working under the finger that finds it.
#include "platform/core/Component.h"

namespace skid {

class UiGroup : public Component {
public:
    float alpha = 1.0f;  // 0 ... 1, clamped; not a number leaves the widget as it is
};

} // namespace skid

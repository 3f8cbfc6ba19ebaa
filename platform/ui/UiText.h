#pragma once
// A line (or lines, split at '\n') of text in a widget's rectangle.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

enum class TextAlign { Left, Center, Right };

class UiText : public Component {
public:
    std::string text;
    float fontSize = 28.0f;  // canvas units, line height
    Vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool shadow = true;      // a dark copy behind keeps text readable over the road
    bool fitWidth = false;   // a line wider than the rectangle is drawn smaller until it fits
};

} // namespace skid

#pragma once
// A picture in a widget's rectangle: a sprite (or plain colour), tinted, optionally filled
// only partly (bars and round timers).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace skid {

enum class FillMethod { None, Horizontal, Vertical };

class UiImage : public Component {
public:
    std::shared_ptr<Texture> sprite;  // none: plain colour
    Vec4 color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;          // 0 ... 1 of the rectangle shown, from the left or bottom
    bool raycastTarget = true;        // blocks pointers from widgets below

    // The visible part as fractions of the rectangle (min, max), after the fill.
    void visibleFraction(Vec2& lo, Vec2& hi) const;
};

} // namespace skid

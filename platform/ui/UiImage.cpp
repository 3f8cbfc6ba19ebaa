/*
 * Turns the fill settings into the shown part.
 */
#include "platform/ui/UiImage.h"

namespace skid {

void UiImage::visibleFraction(Vec2& lo, Vec2& hi) const {
    lo = Vec2(0.0f);
    hi = Vec2(1.0f);
    // Not a number or infinite counts as empty, like 0.
    const float f = isFinite(fillAmount) ? clamp01(fillAmount) : 0.0f;
    if (fillMethod == FillMethod::Horizontal) hi.x = f;
    if (fillMethod == FillMethod::Vertical) hi.y = f;
}

} // namespace skid

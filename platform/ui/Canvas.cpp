/*
 * Converts between screen pixels and canvas units through one scale factor.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace skid {

float Canvas::scaleFactor() const {
    // Written as negated comparisons so that NaN is caught too; the fallback of 1 keeps callers
    // from dividing by zero.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(screen_.x > 0.0f) ||
        !(screen_.y > 0.0f))
        return 1.0f;
    if (shrinkToFit) return std::min(screen_.x / referenceResolution.x, screen_.y / referenceResolution.y);
    // Interpolating the logarithms keeps 2x wider and 2x taller symmetric.
    const float lw = std::log2(screen_.x / referenceResolution.x);
    // A 2560 x 720 screen on the 1280 x 720 reference gives lw = 1 and lh = 0, so a match of 0.5
    // scales by 2^0.5, about 1.41.
    const float lh = std::log2(screen_.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * clamp01(matchWidthOrHeight));
}

Vec2 Canvas::screenToCanvas(const Vec2& pixels) const {
    return Vec2(pixels.x, screen_.y - pixels.y) / scaleFactor();
}

} // namespace skid

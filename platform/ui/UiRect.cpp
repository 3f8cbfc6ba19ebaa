#include "platform/ui/UiRect.h"

#include "platform/core/Transform.h"

namespace skid {

Rect UiRect::layout(const Rect& parent) const {
    const Vec2 aMin = parent.min + parent.size * anchorMin;
    const Vec2 aMax = parent.min + parent.size * anchorMax;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // With anchors apart the reference point is where the pivot falls inside the span.
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    return Rect{pivotPos - size * pivot, size};
}

namespace {
struct Frame {
    Vec2 origin;  // pivot, canvas units
    float c, s;   // rotation
    Vec2 scale;
};
Frame frameOf(const Transform& t, const Rect& r, const Vec2& pivot) {
    const Vec3 e = t.eulerAngles();
    const float a = e.z * kDegToRad;
    const Vec3 sc = t.lossyScale();
    return Frame{r.min + r.size * pivot, std::cos(a), std::sin(a), Vec2(sc.x, sc.y)};
}
} // namespace

void UiRect::corners(const Rect& parent, Vec2 out[4]) const {
    const Rect r = layout(parent);
    const Frame f = frameOf(transform(), r, pivot);
    const Vec2 local[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = (local[i] - f.origin) * f.scale;
        // Positive z turns +X towards +Y: counter-clockwise on a y-up canvas.
        out[i] = f.origin + Vec2(d.x * f.c - d.y * f.s, d.x * f.s + d.y * f.c);
    }
}

bool UiRect::hit(const Rect& parent, const Vec2& p) const {
    const Rect r = layout(parent);
    const Frame f = frameOf(transform(), r, pivot);
    if (f.scale.x == 0.0f || f.scale.y == 0.0f) return false;
    const Vec2 d = p - f.origin;
    const Vec2 unrotated(d.x * f.c + d.y * f.s, -d.x * f.s + d.y * f.c);
    return r.contains(f.origin + unrotated / f.scale);
}

} // namespace skid

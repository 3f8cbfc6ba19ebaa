#pragma once
// Where a widget sits inside its parent's rectangle: anchors (fractions of the parent),
// a position of the pivot relative to the anchors, and a size added to the anchor span.
// Rotation and scale come from the object's transform (the needle turns, the bar scales).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 anchoredPosition{0.0f};  // canvas units from the anchor reference point to the pivot
    Vec2 sizeDelta{100.0f};       // canvas units added to the anchor span
    Vec2 pivot{0.5f};

    // This widget's rectangle (unrotated, unscaled) inside `parent`, canvas units.
    Rect layout(const Rect& parent) const;
    // The four corners (bottom-left, bottom-right, top-right, top-left) after the transform's
    // scale and rotation about the pivot.
    void corners(const Rect& parent, Vec2 out[4]) const;
    // Inside the turned and scaled rectangle.
    bool hit(const Rect& parent, const Vec2& canvasPoint) const;
};

} // namespace skid

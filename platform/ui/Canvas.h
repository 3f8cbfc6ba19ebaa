#pragma once
// Root of a UI: widgets are its children. Layout is in canvas units, a 1280 x 720 reference
// screen scaled to the real one (blend of width and height match, as phones vary).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    // The whole reference screen always fits (panels and dialogs): the smaller of the two
    // ratios wins, and matchWidthOrHeight is not used.
    bool shrinkToFit = false;
    int sortOrder = 0;                // higher canvases draw on top and get pointers first

    // Set by the UI system every frame (pixels).
    void setScreenSize(const Vec2& pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The whole canvas in canvas units.
    Vec2 size() const { return screen_ / scaleFactor(); }
    // Screen pixels (origin top left, as pointers report them) to canvas units (origin bottom left).
    Vec2 screenToCanvas(const Vec2& pixels) const;

private:
    Vec2 screen_{1280.0f, 720.0f};
};

} // namespace skid

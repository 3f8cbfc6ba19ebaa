#pragma once
// A second place for a widget on narrow screens (a phone held upright): while its canvas is
// narrower than `narrowerThan` canvas units the widget's rectangle takes the narrow anchors,
// position and size, otherwise the ones it was built with. Sits beside the widget's UiRect.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Canvas;
class UiRect;

class UiNarrowVariant : public Component {
public:
    float narrowerThan = 1000.0f;  // canvas units
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // Takes the rectangle's current place as the wide one and `position` at `anchor` (size
    // kept) as the narrow one.
    void narrowAt(Vec2 anchor, Vec2 position);
    bool narrow() const { return narrow_; }

protected:
    // Also as it is shown: a dialog opened this frame is laid out in its place at once.
    void onEnable() override { refresh(); }
    void onStart() override { refresh(); }
    void update() override { refresh(); }

private:
    struct Place {
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    };
    static Place placeOf(const UiRect& r);
    static void apply(UiRect& r, const Place& p);
    void find();
    void refresh();

    UiRect* rect_ = nullptr;        // found when first run: the widget does not change parent
    const Canvas* canvas_ = nullptr;
    Place wide_{};
    bool haveWide_ = false;
    bool narrow_ = false;
};

} // namespace skid

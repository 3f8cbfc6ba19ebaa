/*
 * Switches a widget's rectangle between its wide and narrow places, writing only when the canvas
 * crosses the limit. The wide place is recorded once, before the first switch overwrites it.
 */
#include "platform/ui/UiNarrowVariant.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace skid {

UiNarrowVariant::Place UiNarrowVariant::placeOf(const UiRect& r) {
    return {r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta};
}

void UiNarrowVariant::apply(UiRect& r, const Place& p) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.anchoredPosition = p.anchoredPosition;
    r.sizeDelta = p.sizeDelta;
}

// Call this while the rectangle is in its wide place, since whatever it holds now becomes wide_.
// The pivot is not part of a place.
void UiNarrowVariant::narrowAt(Vec2 anchor, Vec2 position) {
    if (const UiRect* r = gameObject().getComponent<UiRect>()) {
        wide_ = placeOf(*r);
        haveWide_ = true;
        sizeDelta = r->sizeDelta;
    }
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
}

void UiNarrowVariant::find() {
    if (rect_) return;
    rect_ = gameObject().getComponent<UiRect>();
    canvas_ = gameObject().getComponentInParent<Canvas>();
    if (haveWide_ || !rect_) return;
    wide_ = placeOf(*rect_);
    haveWide_ = true;
}

void UiNarrowVariant::refresh() {
    find();
    UiRect* r = rect_;
    const Canvas* canvas = canvas_;
    if (!r || !canvas || !haveWide_) return;
    const bool now = canvas->size().x < narrowerThan;
    // narrow_ starts false, so a canvas that is wide from the start leaves the rectangle
    // untouched.
    if (now == narrow_) return;
    narrow_ = now;
    apply(*r, now ? Place{anchorMin, anchorMax, anchoredPosition, sizeDelta} : wide_);
}

} // namespace skid

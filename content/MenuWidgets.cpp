/*
 * Creates the building blocks of a canvas menu as game objects under a given parent. New objects
 * start in widget(), which makes the object and its rect; the other builders add an image, text or
 * button and hand back a reference for the caller to adjust or wire. image() differs in that it
 * dresses an object that already exists. Nothing is kept between calls.
 */
#include "content/MenuWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

GameObject& MenuWidgets::widget(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    // Both anchors on one point make the size absolute: the rect keeps `size` whatever the parent
    // measures.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

GameObject& MenuWidgets::fill(Engine& e, const std::string& name, Transform& parent, float inset) {
    // Once the anchors span the parent, sizeDelta is the difference from the parent's size, so an
    // inset of 10 makes the rect 20 smaller each way.
    GameObject& o = widget(e, name, parent, {0, 0}, {0, 0}, Vec2(-2.0f * inset));
    // Has to follow widget(), which sets both anchors to the same corner.
    o.getComponent<UiRect>()->anchorMax = {1, 1};
    return o;
}

UiText& MenuWidgets::label(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           const std::string& text, float fontSize, bool bold, Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    UiText& t = o.addComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = color;
    return t;
}

UiImage& MenuWidgets::image(GameObject& o, const std::shared_ptr<Texture>& sprite, Vec4 color) {
    UiImage& i = o.addComponent<UiImage>();
    i.sprite = sprite;
    i.color = color;
    return i;
}

GameObject& MenuWidgets::panel(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                               Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    o.addComponent<UiImage>().color = color;
    return o;
}

GameObject& MenuWidgets::cover(Engine& e, const std::string& name, Transform& parent, Vec4 color) {
    GameObject& o = fill(e, name, parent);
    o.addComponent<UiImage>().color = color;
    return o;
}

UiButton& MenuWidgets::button(Engine& e, const UiSprites& s, const std::string& name, Transform& parent, Vec2 anchor,
                              Vec2 pos, Vec2 size, const std::string& text, Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    image(o, s.bar, color);
    UiButton& b = o.addComponent<UiButton>();
    UiText& t = o.addComponent<UiText>();
    t.text = text;
    // Text follows the button's height up to a cap: a height of 60 gives 27, while 100 would give
    // 45 and is held at 34.
    t.fontSize = std::min(size.y * 0.45f, 34.0f);
    t.bold = true;
    return b;
}

UiButton& MenuWidgets::arrowButton(Engine& e, const UiSprites& s, const std::string& name, Transform& parent,
                                   Vec2 anchor, Vec2 pos, float degrees) {
    GameObject& o = widget(e, name, parent, anchor, pos, {96, 96});
    image(o, s.roundButton, {0.0f, 0.0f, 0.0f, 0.55f});
    UiButton& b = o.addComponent<UiButton>();
    // The arrow is a child of its own so that turning it leaves the round background and the
    // button's rect unturned.
    GameObject& icon = widget(e, "Arrow", o.transform(), {0.5f, 0.5f}, {0, 0}, {54, 54});
    icon.transform().setLocalRotation(euler(0, 0, degrees));
    // The icon lies over the button, so it is taken out of pointer hits.
    image(icon, s.arrow, Vec4(1.0f)).raycastTarget = false;
    return b;
}

} // namespace skid

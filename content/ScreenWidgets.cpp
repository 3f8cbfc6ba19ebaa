/*
 * Builds screen elements by creating an object with a rectangle and adding image, text or button
 * components to it. Every element starts in widget, which leaves the creation to DashboardLayout,
 * so placement works the same way for all of them. The functions keep no state, and the references
 * they return let the caller adjust the new component or object further. narrow is the exception:
 * it adds a second placement to an object that already exists.
 */
#include "content/ScreenWidgets.h"

#include "content/DashboardLayout.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiNarrowVariant.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

GameObject& ScreenWidgets::widget(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return DashboardLayout::widget(e, name.c_str(), parent, anchor, pos, size);
}

GameObject& ScreenWidgets::fill(Engine& e, const std::string& name, Transform& parent, float inset) {
    // With the anchors at 0 and 1 the size counts relative to the parent: an inset of 10 gives
    // -20, ten units off each side.
    GameObject& o = widget(e, name, parent, {0, 0}, {0, 0}, Vec2(-2.0f * inset));
    o.getComponent<UiRect>()->anchorMax = {1, 1};
    return o;
}

UiText& ScreenWidgets::label(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           const std::string& text, float fontSize, bool bold, Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    UiText& t = o.addComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = color;
    return t;
}

UiImage& ScreenWidgets::image(GameObject& o, const std::shared_ptr<Texture>& sprite, Vec4 color) {
    return DashboardLayout::image(o, sprite, color);
}

GameObject& ScreenWidgets::panel(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                               Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    o.addComponent<UiImage>().color = color;
    return o;
}

GameObject& ScreenWidgets::cover(Engine& e, const std::string& name, Transform& parent, Vec4 color) {
    GameObject& o = fill(e, name, parent);
    o.addComponent<UiImage>().color = color;
    return o;
}

UiButton& ScreenWidgets::button(Engine& e, const UiSprites& s, const std::string& name, Transform& parent, Vec2 anchor,
                              Vec2 pos, Vec2 size, const std::string& text, Vec4 color) {
    GameObject& o = widget(e, name, parent, anchor, pos, size);
    image(o, s.bar, color);
    UiButton& b = o.addComponent<UiButton>();
    UiText& t = o.addComponent<UiText>();
    t.text = text;
    // The text takes 45% of the height, up to 34: a button 60 high gets 27, one 100 high gets 34
    // instead of 45.
    t.fontSize = std::min(size.y * 0.45f, 34.0f);
    t.bold = true;
    return b;
}

void ScreenWidgets::narrow(GameObject& o, Vec2 anchor, Vec2 pos, std::optional<Vec2> size) {
    UiNarrowVariant& v = o.addComponent<UiNarrowVariant>();
    v.narrowerThan = kNarrowerThan;
    v.narrowAt(anchor, pos);
    // Without a size, sizeDelta stays as narrowAt left it.
    if (size) v.sizeDelta = *size;
}

UiButton& ScreenWidgets::arrowButton(Engine& e, const UiSprites& s, const std::string& name, Transform& parent,
                                   Vec2 anchor, Vec2 pos, float degrees) {
    GameObject& o = widget(e, name, parent, anchor, pos, {96, 96});
    image(o, s.roundButton, {0.0f, 0.0f, 0.0f, 0.55f});
    UiButton& b = o.addComponent<UiButton>();
    // The arrow is an object of its own so that turning it leaves the round sprite and the
    // button's rectangle unturned.
    GameObject& icon = widget(e, "Arrow", o.transform(), {0.5f, 0.5f}, {0, 0}, {54, 54});
    icon.transform().setLocalRotation(euler(0, 0, degrees));
    // The icon lies over the button, so it is taken out of raycasts to keep it from catching
    // touches meant for the button.
    image(icon, s.arrow, Vec4(1.0f)).raycastTarget = false;
    return b;
}

} // namespace skid

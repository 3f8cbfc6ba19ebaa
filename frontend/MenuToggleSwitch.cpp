/*
 * Slides a two-state switch between a remembered on drawing and a fixed off one. Play() takes what
 * is drawn now as the start and picks the target; update() then blends the two until the duration
 * has passed. The on drawing must be taken before anything draws the switch off, or both states
 * would look off.
 */
#include "frontend/MenuToggleSwitch.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

template <class T>
T* child(GameObject& o, std::string_view name) {
    // A missing child or component gives null, and whoever draws skips that part.
    Transform* t = o.transform().find(name);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

} // namespace

MenuToggleSwitch::Parts MenuToggleSwitch::partsOf(GameObject& o) {
    return {child<UiRect>(o, "Image"), child<UiImage>(o, "Image"), child<UiText>(o, "Text"), child<UiText>(o, "Text (1)")};
}

MenuToggleSwitch::Drawing MenuToggleSwitch::offDrawing() {
    return {kOffKnob, Vec4(1.0f), Vec4(1.0f), Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
}

void MenuToggleSwitch::drawOff(GameObject& switchObject) {
    const Parts p = partsOf(switchObject);
    const Drawing off = offDrawing();
    if (p.knob) p.knob->color = off.knobColour;
    if (p.knobRect) p.knobRect->anchoredPosition = off.knob;
    if (p.text) p.text->color = off.text;
    if (p.text1) p.text1->color = off.text1;
}

void MenuToggleSwitch::rememberOnDrawing() {
    parts_ = partsOf(gameObject());
    on_ = now();
    remembered_ = true;
}

void MenuToggleSwitch::onCreated() {
    // A builder's earlier call stands: by now the switch may be drawn off, which must not become
    // its on drawing.
    if (!remembered_) rememberOnDrawing();
}

MenuToggleSwitch::Drawing MenuToggleSwitch::now() const {
    Drawing d;
    if (parts_.knobRect) d.knob = parts_.knobRect->anchoredPosition;
    if (parts_.knob) d.knobColour = parts_.knob->color;
    if (parts_.text) d.text = parts_.text->color;
    if (parts_.text1) d.text1 = parts_.text1->color;
    return d;
}

void MenuToggleSwitch::draw(const Drawing& d) {
    if (parts_.knobRect) parts_.knobRect->anchoredPosition = d.knob;
    if (parts_.knob) parts_.knob->color = d.knobColour;
    if (parts_.text) parts_.text->color = d.text;
    if (parts_.text1) parts_.text1->color = d.text1;
}

void MenuToggleSwitch::setOn(bool on) {
    // Ends a running slide, which would otherwise draw over this at the next update.
    playing_ = false;
    draw(on ? on_ : offDrawing());
}

void MenuToggleSwitch::Play(std::string_view state) {
    if (state != kOn && state != kOff) {
        log("Animation \"" + std::string(state) + "\" is not a state of " + gameObject().name());
        return;
    }
    current_ = std::string(state);
    // Starting from the present drawing lets a reversal in mid-slide go on without a jump.
    from_ = now();
    to_ = state == kOn ? on_ : offDrawing();
    time_ = 0.0f;
    playing_ = true;
    // With no positive duration the target is drawn within this call, since update() then takes t
    // as 1.
    if (!(duration > 0.0f)) update();
}

void MenuToggleSwitch::update() {
    if (!playing_) return;
    time_ += engine().time().frameDelta;
    const float t = duration > 0.0f ? clamp01(time_ / duration) : 1.0f;
    // Eases in and out: t = 0.25 gives k = 0.0625 * 2.5 = 0.156.
    const float k = t * t * (3.0f - 2.0f * t);
    draw({lerp(from_.knob, to_.knob, k), lerp(from_.knobColour, to_.knobColour, k), lerp(from_.text, to_.text, k),
          lerp(from_.text1, to_.text1, k)});
    if (t >= 1.0f) playing_ = false;
}

} // namespace skid

#include "vehicle/TouchButtonFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

namespace skid {

namespace {

// A fade over `seconds` moves this far in one frame; no time at all is a jump.
float fadeStep(float dt, float seconds) { return seconds > 0.0f ? dt / seconds : 1.0f; }

} // namespace

void TouchButtonFade::add(UiButton& button) {
    GameObject& o = button.gameObject();
    UiGroup* g = o.getComponent<UiGroup>();
    if (!g) g = &o.addComponent<UiGroup>();
    buttons_.push_back(&button);
    groups_.push_back(g);
    g->alpha = buttonsAlpha_;
}

void TouchButtonFade::onStart() {
    touched_ = look.show == TouchButtonsShow::Always;
    buttonsAlpha_ = touched_ ? 1.0f : 0.0f;
    hintsAlpha_ = touched_ ? 0.0f : 1.0f;
    apply();
}

bool TouchButtonFade::used() const {
    const Input* input = engine().system<Input>();
    if (!input) return false;
    const UiSystem* ui = engine().system<UiSystem>();
    for (const Touch& t : input->touches()) {
        if (t.id >= 0) return true;  // a finger, anywhere
        // The mouse pressing a button works it, seen or not: it shows them like a finger.
        if (t.pressed && ui) {
            const UiPointerEvents* target = ui->pointerTargetAt(t.position);
            if (target && std::find(buttons_.begin(), buttons_.end(), target) != buttons_.end()) return true;
        }
    }
    return false;
}

void TouchButtonFade::update() {
    // Real time: the hints and fades carry on while the race is paused or in slow motion.
    const float dt = engine().time().unscaledDelta;
    age_ += dt;
    if (used()) {
        touched_ = true;
        sinceUse_ = 0.0f;
    } else {
        sinceUse_ += dt;
    }
    const float buttonsGoal = !touched_ ? 0.0f : sinceUse_ < look.idleSeconds ? 1.0f : look.idleAlpha;
    buttonsAlpha_ = approach(buttonsAlpha_, buttonsGoal, fadeStep(dt, look.fadeSeconds));
    if (touched_) {
        hintsAlpha_ = approach(hintsAlpha_, 0.0f, fadeStep(dt, look.fadeSeconds));
    } else if (age_ > look.hintSeconds) {
        hintsAlpha_ = approach(hintsAlpha_, 0.0f, fadeStep(dt, look.hintFadeSeconds));
    }
    apply();
}

void TouchButtonFade::apply() {
    for (UiGroup* g : groups_) g->alpha = buttonsAlpha_;
    if (keyHints) {
        keyHints->alpha = hintsAlpha_;
        // Gone for good: off, so it neither draws nor stands in a pointer's way.
        if (hintsAlpha_ <= 0.0f && keyHints->gameObject().activeSelf()) keyHints->gameObject().setActive(false);
    }
}

} // namespace skid

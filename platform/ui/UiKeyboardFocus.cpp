/*
 * Runs the keyboard focus once a frame: update() handles Esc, collects the buttons that can be
 * pressed now, settles which one has the focus and lays the frame round it. The list is built
 * afresh each time, and focused_ is matched against it or replaced from it before it is used,
 * because the button may have gone since the last frame. lastCentre_ keeps the focused button's
 * last known position, so that a lost focus can be handed to a neighbour. Hiding ends the session:
 * the next key starts again at the first button.
 */
#include "platform/ui/UiKeyboardFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusScope.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace skid {

namespace {

constexpr int kFrameSortOrder = 1000;  // above every screen and dialog
// A step sideways costs this much more than a step in the asked direction, so the focus goes
// to the button in line before a nearer one off to the side.
constexpr float kSidewaysWeight = 2.5f;
// This also rules out buttons behind the focus, whose distance along the direction is negative.
constexpr float kMinStep = 1.0f;  // pixels: a button must lie this far in the direction asked
constexpr float kReadingRowWeight = 4.0f;  // a row lower counts more than a screen width across

GameObject& edge(Engine& e, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec4 colour) {
    GameObject& o = e.createObject("Edge", &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    UiImage& img = o.addComponent<UiImage>();
    img.color = colour;
    // The frame lies above everything, so an edge that took pointers could cover a neighbour's
    // centre and make that button unreachable.
    img.raycastTarget = false;
    return o;
}

} // namespace

void UiKeyboardFocus::onCreated() { buildFrame(); }

void UiKeyboardFocus::onDisable() { hide(); }

// Builds the frame once, hidden. The edges take frameWidth and frameColor here and keep them,
// while framePad is read at each placing.
void UiKeyboardFocus::buildFrame() {
    Engine& e = engine();
    frameCanvas_ = &e.createObject("KeyboardFocus", &transform());
    frameCanvas_->addComponent<Canvas>().sortOrder = kFrameSortOrder;
    frame_ = &e.createObject("FocusFrame", &frameCanvas_->transform());
    UiRect& r = frame_->addComponent<UiRect>();
    // With anchors and pivot at zero, anchoredPosition is the frame's min corner measured from the
    // canvas's, which placeFrame relies on.
    r.anchorMin = r.anchorMax = r.pivot = Vec2(0.0f);
    Transform& f = frame_->transform();
    const float w = frameWidth;
    // The anchors stretch each edge along its whole side and the pivot makes it grow inwards. With
    // a pad of 6 and a width of 5, the frame leaves 1 unit free round the button.
    edge(e, f, {0, 0}, {0, 1}, {0, 0.5f}, {w, 0}, frameColor);
    edge(e, f, {1, 0}, {1, 1}, {1, 0.5f}, {w, 0}, frameColor);
    edge(e, f, {0, 0}, {1, 0}, {0.5f, 0}, {0, w}, frameColor);
    edge(e, f, {0, 1}, {1, 1}, {0.5f, 1}, {0, w}, frameColor);
    frame_->setActive(false);
}

void UiKeyboardFocus::update() {
    const Input* in = engine().system<Input>();
    const UiSystem* ui = engine().system<UiSystem>();
    if (!in || !ui) return;
    for (const Touch& t : in->touches())
        if (t.pressed) hide();
    // Esc ends the update whether or not a scope answers, so no arrow or Enter of the same frame
    // acts on a screen that may be closing.
    if (in->keyPressed(Key::Escape)) {
        if (UiFocusScope* scope = UiFocusScope::top(engine()); scope && scope->onBack) {
            const auto back = scope->onBack;  // the action may take the scope away
            back();
        }
        return;
    }
    const bool left = in->keyPressed(Key::Left), right = in->keyPressed(Key::Right);
    const bool up = in->keyPressed(Key::Up), down = in->keyPressed(Key::Down);
    const bool arrow = left || right || up || down;
    const bool enter = in->keyPressed(Key::Return) || in->keyPressed(Key::KeypadEnter);
    // While hidden, the search over all buttons is skipped until a key needs it. Once shown it
    // runs every frame, so the frame follows a moving button.
    if (!shown_ && !arrow && !enter) return;

    const std::vector<Candidate> all = reachable(*ui);
    bool focusedStays = false;
    for (const Candidate& c : all)
        if (c.button == focused_) {
            focusedStays = true;
            lastCentre_ = c.centre;
        }
    if (!shown_) {
        // The first key only shows where the focus is; it neither moves nor clicks.
        shown_ = true;
        focused_ = first(all);
    } else {
        // The list may be empty, which leaves no focus. shown_ stays set, so the next button to
        // become reachable takes it.
        if (!focusedStays) focused_ = nearest(all, lastCentre_);
        // One action a frame: left wins over right, then up, then down, and any arrow wins over
        // Enter.
        if (left) move(all, Direction::Left);
        else if (right) move(all, Direction::Right);
        else if (up) move(all, Direction::Up);
        else if (down) move(all, Direction::Down);
        else if (enter && focused_) {
            focused_->click();
            return;  // the click may change the screen: the frame follows next frame
        }
    }
    placeFrame(*ui);
}

// Tells whether a press at the button's centre would land on it. Use centre only when this returns
// true.
bool UiKeyboardFocus::reachableAt(const UiSystem& ui, UiButton& button, Vec2& centre) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    const UiRect* rect = button.gameObject().getComponent<UiRect>();
    if (!rect || !ui.screenCentre(*rect, centre)) return false;
    return ui.pointerTargetAt(centre) == &button;
}

std::vector<UiKeyboardFocus::Candidate> UiKeyboardFocus::reachable(const UiSystem& ui) const {
    std::vector<Candidate> out;
    for (UiButton* b : engine().findAll<UiButton>()) {
        Vec2 centre;
        if (reachableAt(ui, *b, centre)) out.push_back({b, centre});
    }
    return out;
}

// Moves to the button with the lowest score in the direction asked. When none lies that way the
// focus stays, without wrapping round. Distances start at lastCentre_, which is still the lost
// button's place if the focus was handed on this frame.
void UiKeyboardFocus::move(const std::vector<Candidate>& all, Direction d) {
    if (!focused_) {
        focused_ = first(all);
        return;
    }
    UiButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.button == focused_) continue;
        const Vec2 delta = c.centre - lastCentre_;  // screen pixels, y down
        const float along = d == Direction::Right ? delta.x : d == Direction::Left ? -delta.x
                          : d == Direction::Down  ? delta.y : -delta.y;
        const float side = d == Direction::Left || d == Direction::Right ? delta.y : delta.x;
        if (along < kMinStep) continue;
        // Going right, a button 200 pixels away in line scores 200, while one 100 away and 60
        // lower scores 100 + 2.5 * 60 = 250, so the first wins.
        const float score = along + kSidewaysWeight * std::fabs(side);
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    if (best) focused_ = best;
}

UiButton* UiKeyboardFocus::nearest(const std::vector<Candidate>& all, const Vec2& to) const {
    UiButton* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        const Vec2 d = c.centre - to;
        // The squared distance gives the same order without a root.
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c.button;
        }
    }
    return best;
}

// One pixel down weighs as much as four across: (300, 100) scores 700 and (100, 200) scores 900,
// so the upper button is first. An empty list gives null.
UiButton* UiKeyboardFocus::first(const std::vector<Candidate>& all) {
    // Rows first, then left to right within a row.
    const auto order = [](const Vec2& p) { return p.y * kReadingRowWeight + p.x; };
    const Candidate* best = nullptr;
    for (const Candidate& c : all)
        if (!best || order(c.centre) < order(best->centre)) best = &c;
    return best ? best->button : nullptr;
}

void UiKeyboardFocus::placeFrame(const UiSystem& ui) {
    Rect px;
    const UiRect* rect = focused_ ? focused_->gameObject().getComponent<UiRect>() : nullptr;
    if (!rect || !ui.screenRect(*rect, px)) {
        frame_->setActive(false);
        return;
    }
    const float scale = frameCanvas_->getComponent<Canvas>()->scaleFactor();
    UiRect& r = *frame_->getComponent<UiRect>();
    // Screen pixels become units of the frame's own canvas. At scale 2 and pad 6, a button at
    // (200, 100) sized 300 by 80 gets a frame at (94, 44) sized 162 by 52.
    r.anchoredPosition = px.min / scale - Vec2(framePad);
    r.sizeDelta = px.size / scale + Vec2(2.0f * framePad);
    frame_->setActive(true);
}

void UiKeyboardFocus::hide() {
    shown_ = false;
    // frame_ is null until buildFrame() has run.
    if (frame_) frame_->setActive(false);
}

} // namespace skid

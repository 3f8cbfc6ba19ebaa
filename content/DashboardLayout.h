#pragma once
// The riding screen's widgets on a 1280 x 720 canvas: the tachometer dial with its needle,
// speed and gear top right (the bottom middle is where the bike rides), the boost bar under it, the steering arrows bottom
// left, throttle, brake, handbrake and boost bottom right, a title box top left, and the key
// hints bottom left, where the steering arrows are until a finger touches the screen. Only
// the widgets: who drives them (the chase camera, the touch controls) is wired by the scene.
//
// Header-only so that the UI benchmark builds the same screen with the UI library alone.
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

struct DashboardWidgets {
    GameObject* canvas = nullptr;
    UiImage* needle = nullptr;
    UiImage* boost = nullptr;
    UiText* speed = nullptr;
    UiText* gear = nullptr;
    UiText* title = nullptr;
    UiButton* left = nullptr;
    UiButton* right = nullptr;
    UiButton* throttle = nullptr;
    UiButton* brake = nullptr;
    UiButton* handbrake = nullptr;
    UiButton* boostButton = nullptr;
    GameObject* keyHints = nullptr;
    UiText* hintKeys = nullptr;     // one key per line ...
    UiText* hintActions = nullptr;  // ... beside what it does
};

class DashboardLayout {
public:
    static DashboardWidgets build(Engine& e, const UiSprites& s) {
        GameObject& canvas = e.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Transform& c = canvas.transform();
        DashboardWidgets d;
        d.canvas = &canvas;
        dial(e, s, c, d);
        d.left = &arrowButton(e, s, c, "SteerLeft", {0, 0}, {110, 110}, 90);
        d.right = &arrowButton(e, s, c, "SteerRight", {0, 0}, {270, 110}, -90);
        d.throttle = &arrowButton(e, s, c, "Throttle", {1, 0}, {-110, 110}, 0);
        d.brake = &arrowButton(e, s, c, "Brake", {1, 0}, {-270, 110}, 180);
        d.handbrake = &labelButton(e, s, c, "Handbrake", {1, 0}, {-270, 255}, "HB", {1, 1, 1, 0.35f});
        d.boostButton = &labelButton(e, s, c, "BoostButton", {1, 0}, {-110, 255}, "NOS", {0.2f, 0.7f, 1.0f, 0.55f});
        GameObject& title = widget(e, "Title", c, {0, 1}, {170, -50}, {300, 60});
        image(title, s.bar, {0, 0, 0, 0.45f});
        d.title = &title.addComponent<UiText>();
        d.title->fontSize = 34;
        d.title->bold = true;
        keyHints(e, s, c, d);
        return d;
    }

    // One more line of key hints (a scene with a key of its own, such as a pause).
    static void addHint(const DashboardWidgets& d, const std::string& key, const std::string& action) {
        d.hintKeys->text += "\n" + key;
        d.hintActions->text += "\n" + action;
        d.keyHints->getComponent<UiRect>()->sizeDelta.y += kHintLine;
        d.keyHints->getComponent<UiRect>()->anchoredPosition.y += kHintLine * 0.5f;
    }

    static GameObject& widget(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = e.createObject(name, &parent);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    }

    static UiImage& image(GameObject& o, const std::shared_ptr<Texture>& sprite, Vec4 color) {
        UiImage& i = o.addComponent<UiImage>();
        i.sprite = sprite;
        i.color = color;
        return i;
    }

private:
    static constexpr float kHintLine = 26.0f;

    static void keyHints(Engine& e, const UiSprites& s, Transform& c, DashboardWidgets& d) {
        static const char* const kKeys[][2] = {
            {"W or Up", "throttle"}, {"S or Down", "brake"}, {"A D or Left Right", "steer"},
            {"Space", "handbrake"},  {"Shift", "boost"},     {"C", "camera"},
            {"G", "back on the wheels"},
        };
        std::string keys, actions;
        for (const auto& k : kKeys) {
            keys += (keys.empty() ? "" : "\n") + std::string(k[0]);
            actions += (actions.empty() ? "" : "\n") + std::string(k[1]);
        }
        const float height = kHintLine * static_cast<float>(std::size(kKeys)) + 24.0f;
        // Clear of the race's progress bar along the left edge.
        GameObject& panel = widget(e, "KeyHints", c, {0, 0}, {80 + 230, 30 + height * 0.5f}, {460, height});
        image(panel, s.bar, {0, 0, 0, 0.45f}).raycastTarget = false;  // the hidden arrows under it take fingers
        auto column = [&](const char* name, Vec2 anchor, TextAlign align, const std::string& text) {
            GameObject& o = widget(e, name, panel.transform(), anchor, {0, 0}, {210, height - 24.0f});
            UiText& t = o.addComponent<UiText>();
            t.text = text;
            t.fontSize = kHintLine;
            t.align = align;
            return &t;
        };
        d.hintKeys = column("Keys", {0.25f, 0.5f}, TextAlign::Right, keys);
        d.hintKeys->bold = true;
        d.hintActions = column("Actions", {0.75f, 0.5f}, TextAlign::Left, actions);
        d.hintActions->color = {0.85f, 0.88f, 0.92f, 1.0f};
        d.keyHints = &panel;
    }

    static void dial(Engine& e, const UiSprites& s, Transform& c, DashboardWidgets& d) {
        GameObject& dial = widget(e, "Dial", c, {1, 1}, {-140, -135}, {230, 230});
        image(dial, s.roundButton, {0, 0, 0, 0.5f});
        image(widget(e, "Ring", dial.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220}), s.ring, {1, 1, 1, 0.85f});
        GameObject& needle = widget(e, "Needle", dial.transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
        d.needle = &image(needle, s.needle, {1, 0.25f, 0.1f, 1});
        GameObject& speed = widget(e, "Speed", dial.transform(), {0.5f, 0.5f}, {0, -50}, {200, 50});
        d.speed = &speed.addComponent<UiText>();
        d.speed->fontSize = 44;
        d.speed->bold = true;
        d.speed->text = std::string("0");  // not from a literal: GCC 12 at -O3 warns falsely (-Wrestrict)
        GameObject& gear = widget(e, "Gear", dial.transform(), {0.5f, 0.5f}, {0, 40}, {80, 50});
        d.gear = &gear.addComponent<UiText>();
        d.gear->fontSize = 40;
        d.gear->bold = true;
        d.gear->text = std::string("N");
        // Boost bar under the dial, growing from its left end.
        GameObject& back = widget(e, "BoostBack", c, {1, 1}, {-140, -272}, {220, 26});
        image(back, s.bar, {0, 0, 0, 0.5f});
        GameObject& bar = widget(e, "BoostBar", back.transform(), {0, 0.5f}, {0, 0}, {220, 26});
        bar.getComponent<UiRect>()->pivot = {0, 0.5f};
        d.boost = &image(bar, s.bar, {0.2f, 0.7f, 1.0f, 0.95f});
    }

    static UiButton& arrowButton(Engine& e, const UiSprites& s, Transform& c, const char* name, Vec2 anchor, Vec2 pos,
                                 float turn) {
        GameObject& b = widget(e, name, c, anchor, pos, {130, 130});
        image(b, s.roundButton, {1, 1, 1, 0.35f});
        UiButton& button = b.addComponent<UiButton>();
        GameObject& icon = widget(e, "Arrow", b.transform(), {0.5f, 0.5f}, {0, 0}, {70, 70});
        icon.transform().setLocalRotation(euler(0, 0, turn));
        image(icon, s.arrow, {1, 1, 1, 0.9f});
        return button;
    }

    static UiButton& labelButton(Engine& e, const UiSprites& s, Transform& c, const char* name, Vec2 anchor, Vec2 pos,
                                 const char* label, Vec4 tint) {
        GameObject& b = widget(e, name, c, anchor, pos, {110, 110});
        image(b, s.roundButton, tint);
        UiButton& button = b.addComponent<UiButton>();
        UiText& t = b.addComponent<UiText>();
        t.text = label;
        t.fontSize = 30;
        t.bold = true;
        return button;
    }
};

} // namespace skid

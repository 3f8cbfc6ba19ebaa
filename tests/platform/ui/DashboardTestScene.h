#pragma once
// A race dashboard built from the code-drawn sprites: tachometer ring and needle, speed and
// gear text, boost bar and the on-screen touch buttons. Used by the frame-time benchmark and
// the screenshot test.
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace skid::testscene {

struct Dashboard {
    UiImage* needle = nullptr;
    UiImage* boost = nullptr;
    UiText* speed = nullptr;
    UiText* gear = nullptr;
};

inline GameObject& uiWidget(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

inline UiImage& uiImage(GameObject& o, const std::shared_ptr<Texture>& sprite, Vec4 color) {
    UiImage& i = o.addComponent<UiImage>();
    i.sprite = sprite;
    i.color = color;
    return i;
}

inline Dashboard dashboard(Engine& e, const UiSystem& ui) {
    const UiSprites& s = ui.sprites();
    GameObject& canvas = e.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Transform& c = canvas.transform();
    Dashboard d;
    // Tachometer bottom right.
    GameObject& dial = uiWidget(e, "Dial", c, {1, 0}, {-150, 150}, {230, 230});
    uiImage(dial, s.roundButton, {0, 0, 0, 0.45f});
    uiImage(uiWidget(e, "Ring", dial.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220}), s.ring, {1, 1, 1, 0.85f});
    GameObject& needle = uiWidget(e, "Needle", dial.transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    d.needle = &uiImage(needle, s.needle, {1, 0.25f, 0.1f, 1});
    GameObject& speed = uiWidget(e, "Speed", dial.transform(), {0.5f, 0.5f}, {0, -50}, {200, 50});
    d.speed = &speed.addComponent<UiText>();
    d.speed->fontSize = 44;
    d.speed->bold = true;
    GameObject& gear = uiWidget(e, "Gear", dial.transform(), {0.5f, 0.5f}, {0, 40}, {80, 50});
    d.gear = &gear.addComponent<UiText>();
    d.gear->fontSize = 40;
    d.gear->bold = true;
    // Boost bar above the dial, growing from its left end.
    GameObject& barBack = uiWidget(e, "BoostBack", c, {1, 0}, {-150, 290}, {220, 30});
    uiImage(barBack, s.bar, {0, 0, 0, 0.5f});
    GameObject& bar = uiWidget(e, "Boost", barBack.transform(), {0, 0.5f}, {0, 0}, {220, 30});
    bar.getComponent<UiRect>()->pivot = {0, 0.5f};
    d.boost = &uiImage(bar, s.bar, {0.2f, 0.7f, 1.0f, 0.95f});
    // Touch controls bottom left, pause and position top.
    const struct { const char* name; Vec2 pos; float turn; } arrows[] = {
        {"Left", {110, 110}, 90}, {"Right", {270, 110}, -90}};
    for (const auto& a : arrows) {
        GameObject& b = uiWidget(e, a.name, c, {0, 0}, a.pos, {130, 130});
        uiImage(b, s.roundButton, {1, 1, 1, 0.35f});
        b.addComponent<UiButton>();
        GameObject& icon = uiWidget(e, "Arrow", b.transform(), {0.5f, 0.5f}, {0, 0}, {70, 70});
        icon.transform().setLocalRotation(euler(0, 0, a.turn));
        uiImage(icon, s.arrow, {1, 1, 1, 0.9f});
    }
    GameObject& pos = uiWidget(e, "Position", c, {0, 1}, {150, -50}, {260, 60});
    uiImage(pos, s.bar, {0, 0, 0, 0.4f});
    UiText& pt = pos.addComponent<UiText>();
    pt.text = "1 / 6";
    pt.fontSize = 40;
    pt.bold = true;
    GameObject& stars = uiWidget(e, "Stars", c, {1, 1}, {-130, -50}, {200, 60});
    for (int i = 0; i < 3; ++i)
        uiImage(uiWidget(e, "Star", stars.transform(), {0.5f, 0.5f}, {static_cast<float>(i - 1) * 62.0f, 0}, {56, 56}),
                s.star, i < 2 ? Vec4(1, 0.82f, 0.1f, 1) : Vec4(1, 1, 1, 0.35f));
    GameObject& lock = uiWidget(e, "Lock", c, {0.5f, 1}, {0, -50}, {56, 56});
    uiImage(lock, s.padlock, {1, 1, 1, 0.8f});
    return d;
}

inline void showDashboard(Dashboard& d, float speed, float rpm, int gear, float boost) {
    d.speed->text = std::to_string(static_cast<int>(speed));
    d.gear->text = std::to_string(gear);
    d.gear->color = {0, 1, 0, 1};
    const float angle = std::clamp(rpm / 20.0f - 175.0f, -70.0f, 250.0f);
    d.needle->transform().setRotation(euler(0, 0, -angle));
    d.boost->transform().setLocalScale({boost / 100.0f, 1, 1});
}

} // namespace skid::testscene

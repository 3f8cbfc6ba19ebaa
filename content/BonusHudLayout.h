#pragma once
// The riding bonuses' widgets on the 1280 x 720 riding screen: the air time of a jump high in
// the middle, the top-speed time under the title box, and the checkpoint message above the
// bike. Each display is one object to show and hide with a text that says its value.
//
// Header-only, like the dashboard's layout, so a UI-only build can lay out the same screen.
#include "content/DashboardLayout.h"

namespace skid {

struct BonusDisplay {
    GameObject* object = nullptr;
    UiText* value = nullptr;
};

struct BonusHudWidgets {
    BonusDisplay airTime;
    BonusDisplay topSpeed;
    BonusDisplay checkpoint;
};

class BonusHudLayout {
public:
    static BonusHudWidgets build(Engine& e, const UiSprites& s, Transform& canvas) {
        BonusHudWidgets w;
        w.airTime = labelled(e, s, canvas, "AirTimeDisplay", "AIR TIME", {0.5f, 1.0f}, {0, -150}, {1.0f, 0.8f, 0.2f, 1});
        w.topSpeed = labelled(e, s, canvas, "TopSpeedDisplay", "TOP SPEED", {0.0f, 1.0f}, {170, -135}, {0.4f, 0.9f, 1, 1});
        GameObject& cp = DashboardLayout::widget(e, "CheckpointMessage", canvas, {0.5f, 0.6f}, {0, 0}, {420, 80});
        w.checkpoint.object = &cp;
        w.checkpoint.value = &cp.addComponent<UiText>();
        w.checkpoint.value->fontSize = 60;
        w.checkpoint.value->bold = true;
        w.checkpoint.value->color = {0.35f, 1.0f, 0.45f, 1};
        return w;
    }

private:
    static BonusDisplay labelled(Engine& e, const UiSprites& s, Transform& canvas, const char* name, const char* label,
                                 Vec2 anchor, Vec2 pos, Vec4 tint) {
        GameObject& o = DashboardLayout::widget(e, name, canvas, anchor, pos, {300, 96});
        DashboardLayout::image(o, s.bar, {0, 0, 0, 0.45f}).raycastTarget = false;
        GameObject& title = DashboardLayout::widget(e, "Label", o.transform(), {0.5f, 1.0f}, {0, -22}, {300, 30});
        UiText& t = title.addComponent<UiText>();
        t.text = label;
        t.fontSize = 24;
        t.bold = true;
        t.color = tint;
        GameObject& value = DashboardLayout::widget(e, "Value", o.transform(), {0.5f, 0.0f}, {0, 34}, {300, 50});
        BonusDisplay d;
        d.object = &o;
        d.value = &value.addComponent<UiText>();
        d.value->fontSize = 42;
        d.value->bold = true;
        return d;
    }
};

} // namespace skid

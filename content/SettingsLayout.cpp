#include "content/SettingsLayout.h"

#include "content/MenuWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

using W = MenuWidgets;
const Vec2 kCentre{0.5f, 0.5f};
const Vec4 kTrack{0.12f, 0.13f, 0.17f, 1.0f};
const Vec4 kKnobOn{0.2f, 0.75f, 0.35f, 1.0f};
const Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kColumn = 240.0f;  // canvas units from the panel's centre to a column's centre
constexpr float kRow = 96.0f;
constexpr float kFirstRow = 150.0f;

float rowY(int row) { return kFirstRow - kRow * static_cast<float>(row); }

// A row's name, on the left of its column.
void name(Engine& e, Transform& panel, float x, int row, const char* text) {
    UiText& t = W::label(e, "Name", panel, kCentre, {x - 90, rowY(row)}, {220, 36}, text, 24, true);
    t.align = TextAlign::Left;
}

GameObject& toggle(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, float x, int row) {
    GameObject& sw = W::widget(e, objectName, panel, kCentre, {x + 120, rowY(row)}, {210, 62});
    W::image(sw, s.bar, kTrack);
    sw.addComponent<UiButton>();
    W::label(e, "Text", sw.transform(), kCentre, {-52, 0}, {90, 40}, "OFF", 24, true, kBlack).shadow = false;
    W::label(e, "Text (1)", sw.transform(), kCentre, {52, 0}, {90, 40}, "ON", 24, true).shadow = false;
    GameObject& knob = W::widget(e, "Image", sw.transform(), kCentre, {-52, 0.3f}, {96, 52});
    W::image(knob, s.bar, kKnobOn).raycastTarget = false;
    return sw;
}

UiButton& choice(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, const char* text, Vec2 at,
                 UiImage*& marker) {
    UiButton& b = W::button(e, s, objectName, panel, kCentre, at, {150, 56}, "", W::kButton);
    GameObject& dot = W::widget(e, "Marker", b.transform(), {0, 0.5f}, {26, 0}, {24, 24});
    marker = &W::image(dot, s.roundButton, Vec4(1.0f));
    marker->raycastTarget = false;
    W::label(e, "Label", b.transform(), kCentre, {14, 0}, {110, 36}, text, 22, true);
    return b;
}

SettingsWidgets::Stepper stepper(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, float x, int row) {
    SettingsWidgets::Stepper st;
    GameObject& o = W::widget(e, objectName, panel, kCentre, {x + 120, rowY(row)}, {230, 62});
    st.down = &W::button(e, s, "Down", o.transform(), {0, 0.5f}, {30, 0}, {60, 56}, "-", W::kCancel);
    st.value = &W::label(e, "Value", o.transform(), kCentre, {0, 0}, {110, 40}, "", 26, true);
    st.up = &W::button(e, s, "Up", o.transform(), {1, 0.5f}, {-30, 0}, {60, 56}, "+", W::kCancel);
    return st;
}

} // namespace

SettingsWidgets SettingsLayout::build(Engine& e, const UiSprites& s, Transform& dialogs) {
    SettingsWidgets w;
    GameObject& cover = W::cover(e, "Settings", dialogs, {0, 0, 0, 0.6f});
    w.root = &cover;
    GameObject& panel = W::panel(e, "Panel", cover.transform(), kCentre, {0, 0}, {1060, 560});
    Transform& p = panel.transform();
    W::label(e, "Title", p, {0.5f, 1}, {0, -42}, {600, 50}, "SETTINGS", 40, true, W::kGold);

    const float left = -kColumn - 20.0f, right = kColumn + 20.0f;
    name(e, p, left, 0, "MUSIC");
    w.music = &toggle(e, s, p, "MusicSwitch", left, 0);
    name(e, p, left, 1, "SOUND");
    w.sound = &toggle(e, s, p, "SoundSwitch", left, 1);
    name(e, p, left, 2, "CONTROLS");
    w.touch = &choice(e, s, p, "Touch", "TOUCH", {left + 45, rowY(2)}, w.touchImage);
    w.tilt = &choice(e, s, p, "Tilt", "TILT", {left + 200, rowY(2)}, w.tiltImage);
    name(e, p, left, 3, "FULLSCREEN");
    w.fullscreen = &toggle(e, s, p, "FullscreenSwitch", left, 3);

    name(e, p, right, 0, "VOLUME");
    w.volume = stepper(e, s, p, "Volume", right, 0);
    name(e, p, right, 1, "GRAPHICS");
    const char* qualities[] = {"LOW", "MEDIUM", "HIGH"};
    for (int q = 0; q < 3; ++q) {
        UiButton& b = W::button(e, s, qualities[q], p, kCentre, {right + 20 + 100 * static_cast<float>(q), rowY(1)},
                                {96, 56}, qualities[q]);
        b.gameObject().getComponent<UiText>()->fontSize = 20;
        w.graphics[static_cast<size_t>(q)] = &b;
    }
    name(e, p, right, 2, "RENDER SCALE");
    w.renderScale = stepper(e, s, p, "RenderScale", right, 2);
    name(e, p, right, 3, "TILT SENSITIVITY");
    w.tiltSensitivity = stepper(e, s, p, "TiltSensitivity", right, 3);

    w.done = &W::button(e, s, "Done", p, {0.5f, 0}, {0, 56}, {260, 70}, "DONE", W::kBuy);
    cover.setActive(false);
    return w;
}

} // namespace skid

/*
 * Builds the settings dialog as a tree of widgets under the given transform and returns pointers
 * to the parts a caller has to drive. A row is one call for its name and one or more for its
 * controls, and both go through place(), which gives a widget its spot on a wide screen and on a
 * narrow one. Row widgets are therefore created at {0, 0} and moved straight afterwards. Nothing
 * here reads a setting: stepper values come out blank and the dialog comes out hidden, for the
 * caller to fill in and show.
 */
#include "content/SettingsLayout.h"

#include "content/ScreenWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

using W = ScreenWidgets;
const Vec2 kCentre{0.5f, 0.5f};
const Vec4 kTrack{0.12f, 0.13f, 0.17f, 1.0f};
const Vec4 kKnobOn{0.2f, 0.75f, 0.35f, 1.0f};
const Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
// The narrow layout counts rows in fives, so a sixth row in the left column would land on the
// right column's first.
constexpr int kRowsPerColumn = 5;

// Where a row's widgets go: two columns of five rows on a wide screen, one column of them all
// on a narrow one (a phone held upright). `dx` is the widget's place from its row's name.
struct Grid {
    static constexpr float kColumn = 260.0f;  // canvas units from the panel's centre to a column
    static constexpr float kRow = 90.0f;
    static constexpr float kFirstRow = 195.0f;
    static constexpr float kNarrowColumn = -20.0f;
    static constexpr float kNarrowRow = 88.0f;
    static constexpr float kNarrowFirstRow = 350.0f;

    static Vec2 wide(int column, int row, float dx) {
        return {(column == 0 ? -kColumn : kColumn) + dx, kFirstRow - kRow * static_cast<float>(row)};
    }
    // The right column carries on beneath the left one: VOLUME, at column 1 row 0, becomes row 5
    // at y = 350 - 88 * 5 = -90, and column 1 row 3 becomes row 8 at y = -354.
    static Vec2 narrow(int column, int row, float dx) {
        return {kNarrowColumn + dx, kNarrowFirstRow - kNarrowRow * static_cast<float>(column * kRowsPerColumn + row)};
    }
};

// Derives both positions from the same column, row and dx, so a widget keeps its offset from its
// row in either layout. The object must already have a UiRect.
GameObject& place(GameObject& o, int column, int row, float dx) {
    o.getComponent<UiRect>()->anchoredPosition = Grid::wide(column, row, dx);
    W::narrow(o, kCentre, Grid::narrow(column, row, dx));
    return o;
}

// A row's name, on the left of its place.
void name(Engine& e, Transform& panel, int column, int row, const char* text) {
    UiText& t = W::label(e, "Name", panel, kCentre, {0, 0}, {220, 36}, text, 24, true);
    t.align = TextAlign::Left;
    t.fitWidth = true;
    place(t.gameObject(), column, row, -90);
}

GameObject& toggle(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, int column, int row) {
    GameObject& sw = W::widget(e, objectName, panel, kCentre, {0, 0}, {210, 62});
    place(sw, column, row, 120);
    W::image(sw, s.bar, kTrack);
    sw.addComponent<UiButton>();
    W::label(e, "Text", sw.transform(), kCentre, {-52, 0}, {90, 40}, "OFF", 24, true, kBlack).shadow = false;
    W::label(e, "Text (1)", sw.transform(), kCentre, {52, 0}, {90, 40}, "ON", 24, true).shadow = false;
    GameObject& knob = W::widget(e, "Image", sw.transform(), kCentre, {-52, 0.3f}, {96, 52});
    // The knob takes no pointer hits, so a tap on it still reaches the button on the pill behind
    // it.
    W::image(knob, s.bar, kKnobOn).raycastTarget = false;
    return sw;
}

// Places its button in the left column. The button's own caption stays empty; a separate label
// sits 14 right of centre to leave room for the dot at the left edge. `marker` is an output that
// receives the dot's image, so the caller can recolour it later.
UiButton& choice(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, const char* text, int row,
                 float dx, UiImage*& marker) {
    UiButton& b = W::button(e, s, objectName, panel, kCentre, {0, 0}, {150, 56}, "", W::kButton);
    place(b.gameObject(), 0, row, dx);
    GameObject& dot = W::widget(e, "Marker", b.transform(), {0, 0.5f}, {26, 0}, {24, 24});
    marker = &W::image(dot, s.roundButton, Vec4(1.0f));
    marker->raycastTarget = false;
    W::label(e, "Label", b.transform(), kCentre, {14, 0}, {110, 36}, text, 22, true);
    return b;
}

SettingsWidgets::Stepper stepper(Engine& e, const UiSprites& s, Transform& panel, const char* objectName, int row) {
    SettingsWidgets::Stepper st;
    GameObject& o = W::widget(e, objectName, panel, kCentre, {0, 0}, {230, 62});
    place(o, 1, row, 120);
    // The two 60-wide buttons leave 230 - 120 = 110 between them, exactly the width of the value's
    // label.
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
    GameObject& panel = W::panel(e, "Panel", cover.transform(), kCentre, {0, 0}, {1100, 620}, {0.05f, 0.06f, 0.10f, 0.97f});
    W::narrow(panel, kCentre, {0, 0}, Vec2(620, 1000));
    Transform& p = panel.transform();
    W::label(e, "Title", p, {0.5f, 1}, {0, -42}, {600, 50}, "SETTINGS", 40, true, W::kGold);

    name(e, p, 0, 0, "MUSIC");
    w.music = &toggle(e, s, p, "MusicSwitch", 0, 0);
    name(e, p, 0, 1, "SOUND");
    w.sound = &toggle(e, s, p, "SoundSwitch", 0, 1);
    name(e, p, 0, 2, "CONTROLS");
    // The pair shares one row: 200 - 45 = 155 apart and 150 wide, which leaves a gap of 5.
    w.touch = &choice(e, s, p, "Touch", "TOUCH", 2, 45, w.touchImage);
    w.tilt = &choice(e, s, p, "Tilt", "TILT", 2, 200, w.tiltImage);
    name(e, p, 0, 3, "FULLSCREEN");
    w.fullscreen = &toggle(e, s, p, "FullscreenSwitch", 0, 3);
    name(e, p, 0, 4, "TOUCH BUTTONS");
    w.touchButtons = &toggle(e, s, p, "TouchButtonsSwitch", 0, 4);

    name(e, p, 1, 0, "VOLUME");
    w.volume = stepper(e, s, p, "Volume", 0);
    name(e, p, 1, 1, "GRAPHICS");
    const char* qualities[] = {"LOW", "MEDIUM", "HIGH"};
    for (int q = 0; q < 3; ++q) {
        UiButton& b = W::button(e, s, qualities[q], p, kCentre, {0, 0}, {96, 56}, qualities[q]);
        // dx runs 20, 120, 220, so the 96-wide buttons stand 4 apart.
        place(b.gameObject(), 1, 1, 20 + 100 * static_cast<float>(q));
        b.gameObject().getComponent<UiText>()->fontSize = 20;
        w.graphics[static_cast<size_t>(q)] = &b;
    }
    name(e, p, 1, 2, "RENDER SCALE");
    w.renderScale = stepper(e, s, p, "RenderScale", 2);
    name(e, p, 1, 3, "TILT SENSITIVITY");
    w.tiltSensitivity = stepper(e, s, p, "TiltSensitivity", 3);

    w.done = &W::button(e, s, "Done", p, {0.5f, 0}, {0, 56}, {260, 70}, "DONE", W::kBuy);
    cover.setActive(false);
    return w;
}

} // namespace skid

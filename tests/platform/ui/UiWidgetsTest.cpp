// Widgets without a window: layout, scaling, presses, clicks, several fingers, fills.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontFolder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

// Drives real widgets with scripted touches. Tests place widgets in canvas units from the canvas
// centre, turn such points into screen pixels with `px`, and feed one list of touches per frame
// through `frameWith`.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        auto backend = std::make_unique<ScriptedInput>();
        script = backend.get();
        engine.addSystem<Input>(std::move(backend));
        ui = &engine.addSystem<UiSystem>();
        canvasObject = &engine.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }
    // A widget of `size` canvas units whose centre sits `pos` from the canvas centre.
    GameObject& widget(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : &canvasObject->transform());
        UiRect& r = o.addComponent<UiRect>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    }
    // The click counter is held by reference, so it must live for as long as the button can still
    // be clicked.
    UiButton& button(const char* name, Vec2 pos, int& clicks) {
        GameObject& o = widget(name, pos, {100, 100});
        o.addComponent<UiImage>();
        UiButton& b = o.addComponent<UiButton>();
        b.onClick.push_back([&clicks] { ++clicks; });
        return b;
    }
    // Screen pixels (top-left origin) of a canvas point given from the canvas centre.
    Vec2 px(Vec2 fromCentre) const {
        // Canvas y grows upwards and screen y downwards, hence the subtraction. On a 1280 x 720
        // screen at scale 1, the point (20, -30) becomes (660, 330) from the bottom left, and so
        // pixel (660, 390) from the top left.
        const float s = canvas->scaleFactor();
        const Vec2 c = canvas->size() * 0.5f + fromCentre;
        return Vec2(c.x * s, ui->screenSize().y - c.y * s);
    }
    // The list replaces the one before, so a finger that stays on the screen has to be given
    // again, as `held`, in each frame. An empty list means no fingers.
    void frameWith(std::vector<Touch> touches) {
        script->setTouches(std::move(touches));
        engine.frame(1.0f / 60.0f);
    }
    // The two flags mark the frame in which a finger lands and the one in which it lifts; a held
    // finger has neither.
    static Touch down(int id, Vec2 p) { return Touch{id, p, true, false}; }
    static Touch held(int id, Vec2 p) { return Touch{id, p, false, false}; }
    static Touch up(int id, Vec2 p) { return Touch{id, p, false, true}; }

    Engine engine;
    ScriptedInput* script = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiFixture, CanvasScalesTheReferenceScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float expectedScale;
    };
    // The match blends the width ratio with the height ratio. A 2560 x 720 screen has ratios 2 and
    // 1: match 0 gives 2, match 1 gives 1, and 0.5 gives their geometric mean, the square root of
    // 2. A screen of no size falls back to scale 1.
    const std::vector<Case> cases = {
        {{1280, 720}, 0.5f, 1.0f}, {{1920, 1080}, 0.5f, 1.5f}, {{2560, 720}, 0.0f, 2.0f},
        {{2560, 720}, 1.0f, 1.0f}, {{2560, 720}, 0.5f, 1.41421f}, {{0, 0}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        canvas->setScreenSize(c.screen);
        // The match changes after the screen size is set, so `scaleFactor` has to reflect the
        // value at the time of the call.
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiFixture, AnchorsPlaceWidgetsInTheirParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 expectedMin, expectedSize;
    };
    const Rect parent{{100, 50}, {400, 200}};
    // The anchors pick a point or span of the parent, `sizeDelta` is added to that span, and the
    // pivot says which point of the widget sits there. For the top-right case the parent's corner
    // is (500, 250), the position moves it to (490, 240), and taking off the full 40 x 20 gives
    // (450, 220). With margins, 400 - 20 and 200 - 20 give 380 x 180.
    const std::vector<Case> cases = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140}, {40, 20}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55}, {40, 20}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {450, 220}, {40, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60}, {380, 180}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220}, {400, 30}},
    };
    for (const Case& c : cases) {
        UiRect r;
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        const Rect out = r.layout(parent);
        EXPECT_NEAR(out.min.x, c.expectedMin.x, 1e-4f) << c.name;
        EXPECT_NEAR(out.min.y, c.expectedMin.y, 1e-4f) << c.name;
        EXPECT_NEAR(out.size.x, c.expectedSize.x, 1e-4f) << c.name;
        EXPECT_NEAR(out.size.y, c.expectedSize.y, 1e-4f) << c.name;
    }
}

TEST_F(UiFixture, WidgetFollowsTheScreenSize) {
    GameObject& corner = widget("Corner", {-20, -20}, {100, 50});
    UiRect& r = *corner.getComponent<UiRect>();
    // With the pivot in the corner too, the 20 unit margin runs to the widget's own edge. Its
    // centre is then 20 + 50 = 70 units from the right and 20 + 25 = 45 from the top, both times
    // the canvas scale.
    r.anchorMin = r.anchorMax = r.pivot = Vec2(1, 1);  // top right
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(800, 600)}) {
        ui->setScreenSize(screen);
        engine.frame(1.0f / 60.0f);
        Vec2 centre;
        ASSERT_TRUE(ui->screenCentre(r, centre));
        const float s = canvas->scaleFactor();
        EXPECT_NEAR(centre.x, screen.x - 70.0f * s, 0.01f) << screen.x;
        EXPECT_NEAR(centre.y, 45.0f * s, 0.01f) << screen.x;
    }
}

TEST_F(UiFixture, ButtonClicksOnPressAndReleaseInside) {
    struct Case {
        const char* name;
        Vec2 pressAt, releaseAt;
        bool interactable;
        int expectedClicks;
        int expectedDowns;
    };
    // The button reaches 50 units from its centre, so (20, -30) is inside and (200, 0) is outside.
    // A press belongs to the widget it began on: sliding off loses the click but still brings the
    // release, and sliding on brings nothing.
    const std::vector<Case> cases = {
        {"inside, inside", {0, 0}, {20, -30}, true, 1, 1},
        {"inside, dragged off", {0, 0}, {200, 0}, true, 0, 1},
        {"outside, slid on", {200, 0}, {0, 0}, true, 0, 0},
        {"not interactable", {0, 0}, {0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int clicks = 0, downs = 0, ups = 0;
        UiButton& b = button(c.name, {0, 0}, clicks);
        b.interactable = c.interactable;
        b.onPointerDown.push_back([&downs](const UiPointer&) { ++downs; });
        b.onPointerUp.push_back([&ups](const UiPointer&) { ++ups; });
        frameWith({down(1, px(c.pressAt))});
        EXPECT_EQ(b.pressed(), c.expectedDowns == 1) << c.name;
        // The finger travels while still held, so leaving or entering the button is seen as a drag
        // before the lift.
        frameWith({held(1, px(c.releaseAt))});
        EXPECT_EQ(clicks, 0) << c.name << ": no click before the release";
        frameWith({up(1, px(c.releaseAt))});
        frameWith({});
        EXPECT_EQ(clicks, c.expectedClicks) << c.name;
        EXPECT_EQ(downs, c.expectedDowns) << c.name;
        EXPECT_EQ(ups, c.expectedDowns) << c.name << ": every press gets its release";
        EXPECT_FALSE(b.pressed()) << c.name;
        // The button must go before its counters leave scope and before the next case puts another
        // in the same place.
        engine.destroy(b.gameObject());
        engine.frame(1.0f / 60.0f);
    }
}

TEST_F(UiFixture, TopmostWidgetTakesThePointerAndIconsPassItToTheirButton) {
    int under = 0, over = 0;
    // Under covers x -50 to 50 and Over, made later, covers -20 to 80. The press at 30 falls on
    // both and on the icon, which has no button of its own, so its parent Over gets the click. The
    // press at -40 meets Under alone.
    button("Under", {0, 0}, under);
    UiButton& top = button("Over", {30, 0}, over);
    GameObject& icon = widget("Icon", {0, 0}, {40, 40}, &top.transform());
    icon.addComponent<UiImage>();
    frameWith({down(1, px({30, 0}))});
    frameWith({up(1, px({30, 0}))});
    frameWith({down(2, px({-40, 0}))});
    frameWith({up(2, px({-40, 0}))});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(UiFixture, FingersPressAndReleaseIndependently) {
    int throttleClicks = 0, brakeClicks = 0;
    UiButton& throttle = button("Throttle", {-300, 0}, throttleClicks);
    UiButton& brake = button("Brake", {300, 0}, brakeClicks);
    frameWith({down(1, px({-300, 0})), down(2, px({300, 0}))});
    EXPECT_TRUE(throttle.pressed());
    EXPECT_TRUE(brake.pressed());
    // Lifting finger 2 must end the brake's press and leave the throttle's alone.
    frameWith({held(1, px({-300, 0})), up(2, px({300, 0}))});
    EXPECT_TRUE(throttle.pressed()) << "the other finger still holds the throttle";
    EXPECT_FALSE(brake.pressed());
    EXPECT_EQ(brakeClicks, 1);
    // A second finger joins on the same widget; it stays held until both are up.
    frameWith({held(1, px({-300, 0})), down(3, px({-290, 10}))});
    // Presses are counted per finger, not kept as one flag.
    EXPECT_EQ(throttle.pressCount(), 2);
    frameWith({up(1, px({-300, 0})), held(3, px({-290, 10}))});
    EXPECT_TRUE(throttle.pressed());
    frameWith({up(3, px({-290, 10}))});
    EXPECT_FALSE(throttle.pressed());
    // Each finger that lifts inside gives its own click, the first even while the other still
    // holds the button.
    EXPECT_EQ(throttleClicks, 2);
}

TEST_F(UiFixture, WidgetHiddenWhileHeldDropsTheFinger) {
    int clicks = 0;
    UiButton& b = button("Pause", {0, 0}, clicks);
    frameWith({down(1, px({0, 0}))});
    // The lift happens while the button is hidden. It must neither click nor leave the button
    // stuck as pressed when it shows again.
    b.gameObject().setActive(false);
    frameWith({up(1, px({0, 0}))});
    b.gameObject().setActive(true);
    frameWith({});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.pressed());
}

TEST_F(UiFixture, TurnedAndScaledWidgetsHitWhereTheyAreDrawn) {
    GameObject& bar = widget("Bar", {0, 0}, {200, 20});
    UiRect& r = *bar.getComponent<UiRect>();
    // The left end sits on the parent's centre, (200, 200), and is the point that scaling and
    // turning work about. At half scale the bar is 100 long, so 90 along it hits and 110 misses.
    r.pivot = {0, 0.5f};  // grows from its left end
    const Rect parent{{0, 0}, {400, 400}};
    const Vec2 left(200, 200);
    bar.transform().setLocalScale({0.5f, 1, 1});
    EXPECT_TRUE(r.hit(parent, left + Vec2(90, 0)));
    EXPECT_FALSE(r.hit(parent, left + Vec2(110, 0)));
    bar.transform().setLocalScale({1, 1, 1});
    bar.transform().setRotation(euler(0, 0, 90));  // now points up
    EXPECT_TRUE(r.hit(parent, left + Vec2(0, 150)));
    EXPECT_FALSE(r.hit(parent, left + Vec2(150, 0)));
    Vec2 c[4];
    r.corners(parent, c);
    // From the pivot this corner was at (200, -10). A quarter turn anticlockwise takes it to (10,
    // 200), which is (210, 400) in the parent.
    EXPECT_NEAR(c[1].x, 210.0f, 1e-3f);  // the bottom-right corner turned to the top
    EXPECT_NEAR(c[1].y, 400.0f, 1e-3f);
}

TEST(UiImage, FillAmountShowsPartOfTheRectangle) {
    struct Case {
        FillMethod method;
        float amount;
        Vec2 expectedHi;
    };
    // Without a fill method the amount is ignored. Otherwise it is clamped to 0 ... 1, and a NaN
    // counts as 0, so a bad value cannot stretch the picture.
    const std::vector<Case> cases = {
        {FillMethod::None, 0.3f, {1, 1}},          {FillMethod::Horizontal, 0.25f, {0.25f, 1}},
        {FillMethod::Horizontal, -1.0f, {0, 1}},   {FillMethod::Horizontal, 7.0f, {1, 1}},
        {FillMethod::Vertical, 0.6f, {1, 0.6f}},   {FillMethod::Vertical, std::nanf(""), {1, 0}},
    };
    for (const Case& c : cases) {
        UiImage img;
        img.fillMethod = c.method;
        img.fillAmount = c.amount;
        Vec2 lo, hi;
        img.visibleFraction(lo, hi);
        EXPECT_EQ(lo, Vec2(0.0f));
        EXPECT_NEAR(hi.x, c.expectedHi.x, 1e-6f) << c.amount;
        EXPECT_NEAR(hi.y, c.expectedHi.y, 1e-6f) << c.amount;
    }
}

TEST(UiSprites, ShapesHaveSolidCentresAndClearCorners) {
    const UiSprites s = UiSprites::make();
    // The ring is left out because its middle must be clear; it and the bar get their own checks
    // below.
    for (const auto& t : {s.roundButton, s.star, s.padlock, s.arrow, s.needle}) {
        ASSERT_TRUE(t);
        EXPECT_GT(t->pixel(t->width() / 2, t->height() / 2 + 2).a, 0.9f);
        EXPECT_LT(t->pixel(0, 0).a, 0.1f);
        EXPECT_FALSE(t->mipmaps);
    }
    EXPECT_LT(s.ring->pixel(64, 64).a, 0.1f) << "a ring is hollow";
    EXPECT_GT(s.bar->width(), s.bar->height());
}

TEST(Font, LoadsTheGameFontAndNamesAMissingFile) {
    Font f;
    // A failed load leaves the font unloaded but usable: the same object loads the real file next.
    const Status missing = f.load("no-such-dir/DejaVuSans.ttf");
    EXPECT_NE(missing.error.find("no-such-dir/DejaVuSans.ttf"), std::string::npos);
    EXPECT_FALSE(f.loaded());
    ASSERT_TRUE(f.load(test::fontDir() + "/" + kRegularFontFile).ok());
    EXPECT_GT(f.measure("WWW", 20), f.measure("iii", 20));
    // Width adds up glyph by glyph for repeated digits.
    EXPECT_NEAR(f.measure("88", 40), 2 * f.measure("8", 40), 1e-3f);
    EXPECT_EQ(f.glyph(0x4E00).advance, f.glyph('?').advance) << "outside the atlas draws as '?'";
}

TEST(Font, DecodesUtf8) {
    struct Case {
        std::string text;
        std::vector<unsigned> expected;
    };
    // The bytes C3 A9 carry the bits 3 and 29 hex, joined as E9. A cut-off or invalid byte becomes
    // '?', and the text after it is still read. The literal "\xFF" "a" is split because the hex
    // escape would otherwise take in the 'a' as another digit.
    const std::vector<Case> cases = {
        {"A1", {'A', '1'}}, {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}}, {"\xE2\x82\xAC", {0x20AC}},
        {"\xC3", {'?'}}, {"\xFF" "a", {'?', 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned> got;
        // The loop has no step of its own: `nextCodepoint` moves `i` on, and must do so for bad
        // bytes too or the loop would not end.
        for (size_t i = 0; i < c.text.size();) got.push_back(nextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

} // namespace
} // namespace skid

// Menus without a pointer: arrows move the focus between the buttons a finger could reach,
// Enter clicks, Esc goes back through the top scope; and screen animations.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusScope.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiKeyboardFocus.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiSystem.h"

namespace skid {
namespace {

// Holds an engine with scripted input, the UI system, one canvas and a keyboard focus on an object
// of its own. Tests add buttons, tap keys through `press`, then compare the name from `focused`
// and the order of names in `clicked`.
class KeyboardFocus : public ::testing::Test {
protected:
    KeyboardFocus() {
        auto backend = std::make_unique<ScriptedInput>();
        // The raw pointer has to be taken before the move, because `backend` is null once Input
        // has it.
        keys = backend.get();
        engine.addSystem<Input>(std::move(backend));
        engine.addSystem<UiSystem>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        focus = &engine.createObject("Focus").addComponent<UiKeyboardFocus>();
    }
    UiButton& button(const char* name, Vec2 pos, Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : &canvas->transform());
        UiRect& r = o.addComponent<UiRect>();
        r.anchoredPosition = pos;
        r.sizeDelta = {100, 60};
        o.addComponent<UiImage>();
        UiButton& b = o.addComponent<UiButton>();
        // The callback keeps the `name` pointer, not a copy of the text, so the name must outlive
        // the button. The string literals the tests pass do.
        b.onClick.push_back([this, name] { clicked.push_back(name); });
        return b;
    }
    // A tap, then a frame with the key up: the same key twice makes two presses.
    void press(Key k) {
        keys->tapKey(k);
        engine.frame(1.0f / 60.0f);
        engine.frame(1.0f / 60.0f);
    }
    // No focus reads as an empty name, so a comparison fails with a message instead of going
    // through a null pointer.
    std::string focused() const { return focus->focused() ? focus->focused()->gameObject().name() : ""; }

    Engine engine;
    ScriptedInput* keys = nullptr;
    GameObject* canvas = nullptr;
    UiKeyboardFocus* focus = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(KeyboardFocus, ArrowsMoveToTheNearestButtonThatWayAndEnterClicksIt) {
    //   TopLeft   TopRight
    //   Left  Middle  Right
    button("TopLeft", {-200, 150});
    button("TopRight", {200, 150});
    button("Left", {-300, 0});
    button("Middle", {0, 0});
    button("Right", {300, 0});
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(focus->shown());
    // The first arrow only brings the focus up and does not also move it: Right lands on TopLeft,
    // not on TopRight.
    press(Key::Right);
    EXPECT_EQ(focused(), "TopLeft") << "the first key shows the focus where reading starts";
    EXPECT_TRUE(clicked.empty());
    // Each step starts where the one before ended. Down from TopRight at x 200 picks Right, 100
    // units to the side, over Middle, 200 to the side. Left from Left stays put, so the focus does
    // not wrap round to the other end.
    const struct {
        Key key;
        const char* to;
    } walk[] = {{Key::Right, "TopRight"}, {Key::Down, "Right"}, {Key::Left, "Middle"}, {Key::Left, "Left"},
                {Key::Left, "Left"},      {Key::Right, "Middle"}, {Key::Right, "Right"}, {Key::Up, "TopRight"}};
    for (const auto& step : walk) {
        press(step.key);
        EXPECT_EQ(focused(), step.to);
    }
    // A click leaves the focus where it was, so the two Enter keys both hit TopRight.
    press(Key::Return);
    press(Key::KeypadEnter);
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopRight", "TopRight"}));
}

TEST_F(KeyboardFocus, ACoveredOrHiddenButtonIsOutOfReachAndADialogKeepsTheFocus) {
    // MoveOn and Buy share one rectangle, so a walk along the row can reach just the upper one.
    // The first Right shows the focus on Other, the leftmost, and the second moves it to Buy.
    UiButton& moveOn = button("MoveOn", {0, -200});
    button("Buy", {0, -200});  // made later: it lies over the move-on button
    UiButton& off = button("Off", {300, -200});
    off.interactable = false;
    button("Other", {-300, -200});
    engine.frame(1.0f / 60.0f);
    press(Key::Right);
    press(Key::Right);
    EXPECT_EQ(focused(), "Buy");
    press(Key::Right);
    EXPECT_EQ(focused(), "Buy") << "an interactable-off button is skipped";
    (void)moveOn;

    // A dialog covering the screen: only its own buttons are reachable.
    GameObject& dialog = engine.createObject("Dialog", &canvas->transform());
    UiRect& r = dialog.addComponent<UiRect>();
    // Anchors on the parent's corners with no extra size stretch the dialog over the whole canvas.
    // As a later sibling it lies above the four buttons.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    dialog.addComponent<UiImage>().color = {0, 0, 0, 0.5f};
    button("Yes", {-100, 0}, &dialog.transform());
    button("No", {100, 0}, &dialog.transform());
    engine.frame(1.0f / 60.0f);
    // The focus was on Buy, which is now covered, so it has to jump into the dialog. Either button
    // is accepted here; the Left that follows ends on Yes from both.
    press(Key::Down);
    EXPECT_TRUE(focused() == "Yes" || focused() == "No") << focused();
    press(Key::Left);
    EXPECT_EQ(focused(), "Yes");
    press(Key::Down);
    EXPECT_EQ(focused(), "Yes") << "nothing under the dialog is reachable";

    // Hiding the dialog takes the focused button with it, and the next key must find one outside
    // it.
    dialog.setActive(false);
    press(Key::Left);
    EXPECT_NE(focused(), "Yes") << "the focus went back to the screen";
}

// Three scopes compete for Escape by priority. The dialog at 10 wins while it is active, and
// hiding it lets the screen's action run.
TEST_F(KeyboardFocus, EscapeRunsTheTopScopesBackActionAndATouchHidesTheFocus) {
    std::vector<std::string> backs;
    GameObject& screen = engine.createObject("Screen", &canvas->transform());
    UiFocusScope& s = screen.addComponent<UiFocusScope>();
    s.onBack = [&] { backs.push_back("screen"); };
    GameObject& dialog = engine.createObject("Dialog", &canvas->transform());
    UiFocusScope& d = dialog.addComponent<UiFocusScope>();
    d.priority = 10;
    d.onBack = [&] { backs.push_back("dialog"); };
    button("Only", {0, 0});
    press(Key::Escape);
    dialog.setActive(false);
    press(Key::Escape);
    GameObject& loading = engine.createObject("Loading", &canvas->transform());
    // This scope has the highest priority and no `onBack`, so it swallows the third Escape instead
    // of passing it down. That is why `backs` ends with two entries.
    loading.addComponent<UiFocusScope>().priority = 100;  // no way back while it shows
    press(Key::Escape);
    EXPECT_EQ(backs, (std::vector<std::string>{"dialog", "screen"}));

    press(Key::Down);
    EXPECT_TRUE(focus->shown());
    // The finger goes down in the corner, away from the button in the middle: a touch anywhere
    // hides the focus, in the same frame.
    keys->setTouches({Touch{-1, {5, 5}, true, false}});
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(focus->shown());
}

TEST(ScreenAnimation, AClipSlidesFromItsOffsetAndTheClosingOneHidesTheScreen) {
    Engine engine;
    GameObject& screen = engine.createObject("Screen");
    UiRect& r = screen.addComponent<UiRect>();
    r.anchoredPosition = {10, 20};
    UiScreenAnimation& a = screen.addComponent<UiScreenAnimation>();
    a.clips = {{"Open", 0.3f, {0, -60}, {0, 0}, 0.9f, 1.0f, true, false}, {"Close", 0.3f, {0, 0}, {0, -60}, 1.0f, 1.0f, true, true}};
    screen.setActive(false);
    // Play wakes the inactive screen and applies the clip's first pose at once, before a frame
    // runs. The offset is added to the designed place: 20 - 60 = -40.
    a.Play("Open");
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_FLOAT_EQ(r.anchoredPosition.y, -40.0f);
    engine.run(30);
    EXPECT_FALSE(a.playing());
    EXPECT_FLOAT_EQ(r.anchoredPosition.y, 20.0f) << "back at its place";
    EXPECT_FLOAT_EQ(screen.transform().localScale().x, 1.0f);
    a.Play("Close");
    engine.run(30);
    EXPECT_FALSE(screen.activeSelf());
    // An unknown clip name is ignored, so the last clip stays the current one.
    a.Play("Missing");
    EXPECT_EQ(a.current(), "Close");
}

} // namespace
} // namespace skid

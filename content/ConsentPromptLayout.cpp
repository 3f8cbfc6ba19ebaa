#include "content/ConsentPromptLayout.h"

#include "content/ScreenWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFocusScope.h"
#include "platform/ui/UiSprites.h"

namespace skid {

namespace {
constexpr int kPromptSortOrder = 500;  // above the menu's screens, below an ad
constexpr int kPromptScope = 90;       // takes the keyboard's Esc from every menu screen
// The panel is 900 wide: a canvas 960 units wide keeps it large on a phone held upright.
constexpr Vec2 kPromptReference{960.0f, 720.0f};
constexpr Vec4 kPromptPanel{0.05f, 0.06f, 0.10f, 0.97f};
using W = ScreenWidgets;
} // namespace

ConsentPromptWidgets ConsentPromptLayout::build(Engine& e, const UiSprites& s) {
    ConsentPromptWidgets w;
    GameObject& root = e.createObject("ConsentPrompt");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kPromptSortOrder;
    canvas.shrinkToFit = true;
    canvas.referenceResolution = kPromptReference;
    GameObject& cover = W::cover(e, "Cover", root.transform(), {0, 0, 0, 0.72f});
    GameObject& panel = W::panel(e, "Panel", cover.transform(), {0.5f, 0.5f}, {0, 0}, {900, 460}, kPromptPanel);
    Transform& p = panel.transform();
    W::label(e, "Title", p, {0.5f, 1}, {0, -60}, {820, 60}, "YOUR PRIVACY", 48, true, W::kGold);
    W::label(e, "Body", p, {0.5f, 0.5f}, {0, 40}, {840, 190},
             "Skidline is free to play because it shows ads.\n"
             "May our advertising partners use data from this device\n"
             "to choose ads that suit you?\n"
             "If you decline, you still see ads, only not chosen for you.",
             29);
    w.accept = &W::button(e, s, "Accept", p, {0.5f, 0}, {-190, 70}, {320, 76}, "ACCEPT", W::kBuy);
    w.decline = &W::button(e, s, "Decline", p, {0.5f, 0}, {190, 70}, {320, 76}, "DECLINE", W::kCancel);
    // An answer is needed: Esc does not close the prompt.
    UiFocusScope& scope = root.addComponent<UiFocusScope>();
    scope.priority = kPromptScope;
    root.setActive(false);
    w.root = &root;
    return w;
}

} // namespace skid

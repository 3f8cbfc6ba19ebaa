/*
 * Creates the garage's widgets under one root and returns pointers to those the menu has to change
 * or bind. Objects made later lie over earlier ones, so the order of the calls in build is also
 * the stacking order: browse controls, upgrade panel, upgrade question, notices, and last the two
 * questions that cover the screen. What hangs under garageUI goes away with it, while the coin
 * balance, the upgrade panel, the questions and the notices hang directly under the root. Calls to
 * narrow give a widget its second placement for an upright screen.
 */
#include "content/GarageScreenLayout.h"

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

// Positions are offsets from the anchor, with y upwards: the back button is anchored top left with
// its centre 95 across and is 150 wide, so its left edge is 20 from the side of the screen.
void top(Engine& e, const UiSprites& s, Transform& root, GarageScreenWidgets& w) {
    Transform& ui = w.garageUI->transform();
    w.back = &W::button(e, s, "BackButton", ui, {0, 1}, {95, -52}, {150, 64}, "BACK", W::kCancel);
    GameObject& heading = W::widget(e, "Heading", ui, {0.5f, 1}, {0, -50}, {620, 70});
    w.heading = &heading.addComponent<UiText>();
    w.heading->fontSize = 54;
    w.heading->bold = true;
    w.heading->fitWidth = true;
    GameObject& priceRow = W::widget(e, "PriceRow", ui, {0.5f, 1}, {0, -106}, {260, 40});
    W::image(W::widget(e, "Coin", priceRow.transform(), {0, 0.5f}, {40, 0}, {30, 30}), s.roundButton, W::kGold);
    w.price = &W::label(e, "Price", priceRow.transform(), kCentre, {18, 0}, {200, 40}, "", 32, true, W::kGold);
    // Upright, the name and price go under the back button and the balance.
    W::narrow(heading, {0.5f, 1}, {0, -128}, Vec2(600, 70));
    W::narrow(priceRow, {0.5f, 1}, {0, -184});

    // Parented to the root and not to garageUI, so the balance can stay in view when the browse
    // controls are hidden.
    GameObject& purse = W::widget(e, "Coins", root, {1, 1}, {-135, -52}, {230, 60});
    W::image(purse, s.bar, {0, 0, 0, 0.55f});
    W::image(W::widget(e, "Coin", purse.transform(), {0, 0.5f}, {34, 0}, {34, 34}), s.roundButton, W::kGold);
    w.coins = &W::label(e, "Balance", purse.transform(), kCentre, {18, 0}, {170, 50}, "0", 32, true);

    GameObject& lock = W::widget(e, "LockSign", ui, kCentre, {-170, 30}, {150, 150});
    // The padlock is only a sign: with raycastTarget off it does not catch presses meant for what
    // lies under it.
    W::image(lock, s.padlock, {1, 1, 1, 0.92f}).raycastTarget = false;
    W::narrow(lock, kCentre, {0, 300});  // over the bike or rider, under the name
    w.lockSign = &lock;
}

void bottom(Engine& e, const UiSprites& s, GarageScreenWidgets& w) {
    Transform& ui = w.garageUI->transform();
    w.previous = &W::arrowButton(e, s, "Previous", ui, {0.5f, 0}, {-240, 75}, 90);
    w.next = &W::arrowButton(e, s, "Next", ui, {0.5f, 0}, {240, 75}, -90);
    w.moveOn = &W::button(e, s, "MoveOn", ui, {0.5f, 0}, {0, 75}, {300, 84}, "NEXT");
    // Made after the move-on button, so it lies over it: a locked item cannot be taken on.
    w.buy = &W::button(e, s, "BuyButton", ui, {0.5f, 0}, {0, 75}, {300, 84}, "BUY", W::kBuy);
    // Centred at 172 and 56 high, its lower edge is at 144, clear of the 84-high buttons centred
    // at 75, which end at 117.
    w.trial = &W::button(e, s, "TrialButton", ui, {0.5f, 0}, {0, 172}, {340, 56}, "TRY IT FOR ONE RACE",
                         {0.55f, 0.25f, 0.75f, 0.95f});
}

// Builds one upgrade line of the panel: name, level bar, and at the right end either the upgrade
// button or the max sign. y is the row's centre measured from the panel's top edge. Rows are 76
// high and placed 80 apart, which leaves 4 between them.
GarageScreenWidgets::PartRow partRow(Engine& e, const UiSprites& s, Transform& hud, const char* name, float y) {
    GarageScreenWidgets::PartRow row;
    GameObject& r = W::widget(e, std::string(name) + "Row", hud, {0.5f, 1}, {0, y}, {340, 76});
    W::label(e, "Name", r.transform(), {0, 1}, {80, -14}, {160, 28}, name, 24, true).align = TextAlign::Left;
    GameObject& back = W::widget(e, "BarBack", r.transform(), {0, 0}, {105, 22}, {200, 20});
    W::image(back, s.bar, {1, 1, 1, 0.18f});
    GameObject& bar = W::widget(e, "Bar", back.transform(), {0, 0.5f}, {0, 0}, {200, 20});
    // With the pivot on its left edge the bar keeps its start when its width changes: at 100 wide
    // it covers the left half of the 200-wide back.
    bar.getComponent<UiRect>()->pivot = {0, 0.5f};
    row.bar = &W::image(bar, s.bar, {0.25f, 0.8f, 1.0f, 1.0f});
    row.upgrade = &W::button(e, s, std::string(name) + "Upgrade", r.transform(), {1, 0.5f}, {-58, -4}, {112, 58}, "", W::kBuy);
    // The cost is a child of the button, so it is shown and hidden together with it.
    row.cost = &W::label(e, "Cost", row.upgrade->transform(), kCentre, {0, 0}, {110, 40}, "0", 28, true);
    // The sign takes the same rectangle as the upgrade button and is made after it, so it covers
    // the button whenever both are shown.
    GameObject& max = W::widget(e, std::string(name) + "Max", r.transform(), {1, 0.5f}, {-58, -4}, {112, 58});
    W::image(max, s.bar, {0, 0, 0, 0.45f});
    W::label(e, "Max", max.transform(), kCentre, {0, 0}, {110, 40}, "MAX", 28, true, W::kGold);
    row.max = &max;
    return row;
}

void statsHud(Engine& e, const UiSprites& s, Transform& root, GarageScreenWidgets& w) {
    GameObject& hud = W::panel(e, "UpgradeStats", root, {1, 0.5f}, {-215, 10}, {380, 330});
    // Upright, under the bike and above the browse row.
    W::narrow(hud, {0.5f, 0}, {0, 400});
    w.statsHud = &hud;
    Transform& h = hud.transform();
    W::label(e, "Title", h, {0.5f, 1}, {0, -30}, {340, 36}, "UPGRADES", 30, true, W::kGold);
    w.statsLine = &W::label(e, "Stats", h, {0.5f, 1}, {0, -62}, {350, 26}, "", 20, false, {0.8f, 0.85f, 0.95f, 1});
    w.engine = partRow(e, s, h, "ENGINE", -120);
    w.brakes = partRow(e, s, h, "BRAKES", -200);
    w.tyres = partRow(e, s, h, "TYRES", -280);
}

GarageScreenWidgets::Question question(Engine& e, const UiSprites& s, Transform& parent, const char* name, Vec2 anchor,
                                       Vec2 pos, Vec2 size, const char* yes, const char* no) {
    GarageScreenWidgets::Question q;
    GameObject& p = W::panel(e, name, parent, anchor, pos, size);
    q.root = &p;
    GameObject& text = W::fill(e, "Text", p.transform(), 20.0f);
    // fill stretches the text over the whole panel; raising anchorMin to the top edge leaves it
    // stretched across only. sizeDelta then means the parent's width less 40, and a plain height
    // of 40: on a 760-wide panel the text is 720 wide.
    UiRect& r = *text.getComponent<UiRect>();
    r.anchorMin = {0, 1};  // a band across the top of the panel
    r.anchoredPosition = {0, -42};
    r.sizeDelta = {-40, 40};
    r.pivot = {0.5f, 0.5f};
    q.text = &text.addComponent<UiText>();
    q.text->fontSize = 30;
    q.text->bold = true;
    q.text->fitWidth = true;
    q.yes = &W::button(e, s, "Yes", p.transform(), {0.5f, 0}, {-120, 50}, {210, 64}, yes, W::kBuy);
    q.no = &W::button(e, s, "No", p.transform(), {0.5f, 0}, {120, 50}, {210, 64}, no, W::kCancel);
    return q;
}

// A question that takes the whole screen: the cover keeps every other button out of reach.
GarageScreenWidgets::Question modal(Engine& e, const UiSprites& s, Transform& root, const char* name, const char* yes,
                                    const char* no) {
    GameObject& cover = W::cover(e, name, root, {0, 0, 0, 0.55f});
    GarageScreenWidgets::Question q = question(e, s, cover.transform(), "Panel", kCentre, {0, 0}, {760, 230}, yes, no);
    // Must come before root is changed to the cover: here it still points to the panel, which is
    // the part to be narrowed. Afterwards root is the cover, so that hiding it takes the panel
    // along.
    W::narrow(*q.root, kCentre, {0, 0}, Vec2(620, 230));
    q.root = &cover;
    return q;
}

// A notice has no cover and no buttons, so the screen round it stays in use. Both notices sit at
// the same spot, so the one made later hides the other if both are shown.
GameObject& notice(Engine& e, Transform& root, const char* name, const char* text) {
    GameObject& n = W::panel(e, name, root, kCentre, {0, 215}, {560, 80}, {0.55f, 0.08f, 0.06f, 0.92f});
    W::label(e, "Text", n.transform(), kCentre, {0, 0}, {540, 60}, text, 30, true);
    return n;
}

} // namespace

GarageScreenWidgets GarageScreenLayout::build(Engine& e, const UiSprites& s, Transform& canvas) {
    GarageScreenWidgets w;
    GameObject& root = W::fill(e, "Garage", canvas);
    w.root = &root;
    // Set before top and bottom are called, because both hang their widgets under it.
    w.garageUI = &W::fill(e, "GarageUI", root.transform());
    top(e, s, root.transform(), w);
    bottom(e, s, w);
    statsHud(e, s, root.transform(), w);
    w.upgrade = question(e, s, root.transform(), "UpgradeQuestion", {0.5f, 0}, {0, 120}, {780, 170}, "UPGRADE", "CANCEL");
    W::narrow(*w.upgrade.root, {0.5f, 0}, {0, 130}, Vec2(620, 170));
    w.notEnoughCoins = &notice(e, root.transform(), "NotEnoughCoins", "Not enough coins");
    w.videoUnavailable = &notice(e, root.transform(), "VideoUnavailable", "No video available right now");
    w.purchase = modal(e, s, root.transform(), "PurchaseQuestion", "BUY", "CANCEL");
    w.trialPrompt = modal(e, s, root.transform(), "TrialPrompt", "WATCH", "NO");
    return w;
}

} // namespace skid

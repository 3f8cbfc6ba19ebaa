/*
 * Builds the main page's objects and returns pointers to the ones that need wiring. Under one root
 * lie the buttons, with title, purse and banner, and a dialog canvas drawn over them, so one can
 * be hidden while the other stays. The helpers fill a shared MainPageWidgets and read the parents
 * that build has stored in it, so the parents come first. Places are an anchor, as a fraction of
 * the parent from its bottom left, then an offset and a size in canvas units; W::narrow adds the
 * place for a narrow screen.
 */
#include "content/MainPageLayout.h"

#include <algorithm>

#include "content/ScreenWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

using W = ScreenWidgets;
const Vec2 kCentre{0.5f, 0.5f};
constexpr int kDialogSortOrder = 10;  // over the main page and the garage's screens
const Vec4 kFreeCoins{0.85f, 0.55f, 0.1f, 0.97f};
const Vec4 kQuiet{0.25f, 0.27f, 0.32f, 0.9f};
const Vec4 kDialog{0.05f, 0.06f, 0.10f, 0.97f};  // nothing of the page shows through a question
constexpr float kNarrowPanel = 620.0f;  // canvas units: an upright phone is about 650 across

void header(Engine& e, const UiSprites& s, MainPageWidgets& w) {
    Transform& b = w.buttons->transform();
    // Over the column of buttons, or over the middle of an upright screen.
    GameObject& title = W::widget(e, "Title", b, {0, 1}, {240, -78}, {460, 120});
    W::label(e, "Name", title.transform(), {0.5f, 1}, {0, -40}, {460, 80}, "SKIDLINE", 76, true, W::kGold);
    W::label(e, "Tagline", title.transform(), {0.5f, 0}, {0, 12}, {460, 30}, "Street racing on two wheels", 24, false,
             {0.85f, 0.9f, 1.0f, 1.0f});
    W::narrow(title, {0.5f, 1}, {0, -150});

    GameObject& purse = W::widget(e, "Coins", b, {1, 1}, {-135, -52}, {230, 60});
    W::image(purse, s.bar, {0, 0, 0, 0.55f});
    W::image(W::widget(e, "Coin", purse.transform(), {0, 0.5f}, {34, 0}, {34, 34}), s.roundButton, W::kGold);
    // The "0" stands until the component that MainMenuSetup adds to this object writes the saved
    // balance.
    w.coins = &W::label(e, "Balance", purse.transform(), kCentre, {18, 0}, {170, 50}, "0", 32, true);
}

void column(Engine& e, const UiSprites& s, MainPageWidgets& w) {
    // The buttons' offsets run down from the column's top edge to a button's centre. PLAY, 100
    // high at -50, ends at -100; SETTINGS, 72 high at -160, starts at -124; the last row, 56 high
    // at -408, ends at -436, just inside the column's 440. Another row needs a taller column.
    GameObject& col = W::widget(e, "Column", w.buttons->transform(), {0, 0.5f}, {240, -20}, {380, 440});
    W::narrow(col, {0.5f, 0}, {0, 440});  // under the bike, which shows above it
    Transform& c = col.transform();
    w.play = &W::button(e, s, "Play", c, {0.5f, 1}, {0, -50}, {380, 100}, "PLAY", W::kBuy);
    w.settings = &W::button(e, s, "Settings", c, {0.5f, 1}, {0, -160}, {340, 72}, "SETTINGS");
    w.freeCoins = &W::button(e, s, "FreeCoins", c, {0.5f, 1}, {0, -245}, {340, 72}, "FREE COINS +200", kFreeCoins);
    w.moreGames = &W::button(e, s, "MoreGames", c, {0.5f, 1}, {0, -330}, {340, 72}, "MORE GAMES");
    // Two buttons share this row: 164 wide at 88 either side of the middle, they leave a gap of 12
    // and together match the 340 of the button above.
    w.privacy = &W::button(e, s, "Privacy", c, {0.5f, 1}, {-88, -408}, {164, 56}, "PRIVACY", kQuiet);
    w.quit = &W::button(e, s, "Quit", c, {0.5f, 1}, {88, -408}, {164, 56}, "QUIT", W::kCancel);
    for (UiButton* small : {w.privacy, w.quit}) small->gameObject().getComponent<UiText>()->fontSize = 24;
}

void banner(Engine& e, const UiSprites& s, MainPageWidgets& w) {
    GameObject& o = W::widget(e, "AdvertisedGame", w.buttons->transform(), {1, 0}, {-190, 62}, {340, 84});
    W::image(o, s.bar, {0.08f, 0.1f, 0.16f, 0.88f});
    w.advertisedGame = &o.addComponent<UiButton>();
    W::label(e, "Label", o.transform(), {0.5f, 1}, {0, -22}, {320, 24}, "NEW FROM THE STUDIO", 18, true, W::kGold);
    W::label(e, "Name", o.transform(), {0.5f, 0}, {0, 26}, {320, 34}, "Skidline Rally  >", 28, true);
    W::narrow(o, {0.5f, 0}, {0, 62});
    // Centred 128 up and 24 high, the hint starts at 116, clear of the banner, which ends at 62 +
    // 42 = 104.
    UiText& hint = W::label(e, "TourHint", w.buttons->transform(), {1, 0}, {-190, 128}, {340, 24},
                            "N: another view of the garage", 18, false, {0.7f, 0.75f, 0.85f, 0.8f});
    hint.shadow = true;
    W::narrow(hint.gameObject(), {0.5f, 0}, {0, 128});
}

// A question or panel that takes the whole screen: the cover keeps every other button out of
// reach. On a narrow screen the panel takes the screen's width less a margin.
GameObject& modal(Engine& e, Transform& dialogs, const char* name, Vec2 size, const char* text, float textSize) {
    GameObject& cover = W::cover(e, name, dialogs, {0, 0, 0, 0.6f});
    GameObject& p = W::panel(e, "Panel", cover.transform(), kCentre, {0, 0}, size, kDialog);
    // The privacy panel narrows from 820 to 620 and the quit question from 640 to 620; the height
    // stays, so the text must still fit when it wraps.
    W::narrow(p, kCentre, {0, 0}, Vec2(std::min(size.x, kNarrowPanel), size.y));
    // Leaves 10 free above the text and 110 below it for the buttons: in a panel 240 high the text
    // is 120 high with its centre at -70, so it runs from -10 to -130.
    UiText& t = W::label(e, "Text", p.transform(), {0.5f, 1}, {0, -size.y * 0.5f + 50}, {size.x - 60, size.y - 120}, text,
                         textSize, true);
    t.fitWidth = true;
    W::narrow(t.gameObject(), {0.5f, 1}, {0, -size.y * 0.5f + 50}, Vec2(std::min(size.x, kNarrowPanel) - 40, size.y - 120));
    // The cover is returned, not the panel, so hiding it takes the whole dialog away.
    return cover;
}

void dialogs(Engine& e, const UiSprites& s, MainPageWidgets& w) {
    Transform& d = *w.dialogs;
    w.quitQuestion = &modal(e, d, "QuitQuestion", {640, 240}, "Leave Skidline?", 36);
    // The result of find is used unchecked: it depends on the name "Panel" that modal gives, and a
    // change there must be made here too.
    Transform& q = *w.quitQuestion->transform().find("Panel");
    w.quitYes = &W::button(e, s, "Yes", q, {0.5f, 0}, {-130, 52}, {220, 68}, "QUIT", W::kCancel);
    w.quitNo = &W::button(e, s, "No", q, {0.5f, 0}, {130, 52}, {220, 68}, "KEEP RIDING", W::kBuy);
    w.quitNo->gameObject().getComponent<UiText>()->fontSize = 26;

    w.privacyPanel = &modal(e, d, "PrivacyPolicy", {820, 400},
                            "Skidline keeps your coins, bikes and records on this\n"
                            "device only. Advertising partners may use your\n"
                            "device's advertising identifier to choose the ads\n"
                            "you see. The publisher's full privacy policy\n"
                            "opens in your browser.",
                            26);
    Transform& p = *w.privacyPanel->transform().find("Panel");
    // modal makes its text bold, for a short question; this longer paragraph is set back to plain.
    p.find("Text")->gameObject().getComponent<UiText>()->bold = false;
    W::label(e, "Title", p, {0.5f, 1}, {0, -40}, {560, 44}, "PRIVACY", 34, true, W::kGold);
    w.privacyOpen = &W::button(e, s, "Open", p, {0.5f, 0}, {-135, 52}, {270, 68}, "READ IN BROWSER");
    w.privacyOpen->gameObject().getComponent<UiText>()->fontSize = 24;
    w.privacyClose = &W::button(e, s, "Close", p, {0.5f, 0}, {150, 52}, {200, 68}, "CLOSE", W::kCancel);

    GameObject& n = W::panel(e, "VideoNotAvailable", d, {0.5f, 1}, {0, -130}, {640, 96}, {0.55f, 0.08f, 0.06f, 0.94f});
    W::narrow(n, {0.5f, 1}, {0, -130}, Vec2(kNarrowPanel, 96));
    // The notice has no cover, and its picture takes no clicks, so it does not block the buttons
    // behind it while it shows.
    n.getComponent<UiImage>()->raycastTarget = false;
    W::label(e, "Text", n.transform(), kCentre, {0, 14}, {620, 40}, "No video available right now", 32, true);
    W::label(e, "Later", n.transform(), kCentre, {0, -24}, {620, 28}, "Please try again later.", 22, false);
    w.videoNotice = &n;
}

} // namespace

MainPageWidgets MainPageLayout::build(Engine& e, const UiSprites& s, Transform& canvas) {
    MainPageWidgets w;
    GameObject& root = W::fill(e, "MainPage", canvas);
    w.root = &root;
    w.buttons = &W::fill(e, "Buttons", root.transform());
    header(e, s, w);
    column(e, s, w);
    banner(e, s, w);
    // A sibling of Buttons and not a child, so that a dialog can still show when Buttons is
    // hidden.
    GameObject& d = W::fill(e, "Dialogs", root.transform());
    d.addComponent<Canvas>().sortOrder = kDialogSortOrder;
    w.dialogs = &d.transform();
    dialogs(e, s, w);
    root.setActive(false);  // the splash, or the splash's skip, shows it
    return w;
}

} // namespace skid

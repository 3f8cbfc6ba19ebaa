/*
 * Builds the race's widgets as engine objects and hands back pointers to them in one
 * RaceHudWidgets. build() makes two canvases, one for the dialogs and one for the racing HUD, then
 * passes each section function a parent transform and the same struct to fill in. Small helpers
 * make the labels, panels, covers and buttons, so the sections hold mostly positions, sizes and
 * texts. No button gets a handler here and only the checkpoint message is switched off: handlers,
 * live texts and the visibility of the rest are left to the caller. Anchors are fractions of the
 * parent, with y = 1 at its top, and positions are offsets from them.
 */
#include "content/RaceHudLayout.h"

#include "content/DashboardLayout.h"
#include "content/ScreenWidgets.h"
#include "platform/ui/UiNarrowVariant.h"

namespace skid {

namespace {

constexpr Vec4 kPanel{0.04f, 0.05f, 0.09f, 0.82f};
constexpr Vec4 kButton{0.16f, 0.45f, 0.85f, 0.95f};
constexpr Vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
// White at a quarter of full strength, so a star starts as a faint shape that can be brightened
// later.
constexpr Vec4 kDimStar{1.0f, 1.0f, 1.0f, 0.25f};
const Vec2 kCentre{0.5f, 0.5f};

using L = DashboardLayout;

UiText& label(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
              float fontSize, bool bold = false, Vec4 color = Vec4(1.0f)) {
    return ScreenWidgets::label(e, name, parent, anchor, pos, size, text, fontSize, bold, color);
}

// Sits in the middle of its parent, so callers choose only size and colour and then place children
// from the returned object's transform.
GameObject& panel(Engine& e, const UiSprites& s, const char* name, Transform& parent, Vec2 size, Vec4 color = kPanel) {
    (void)s;
    GameObject& o = L::widget(e, name, parent, kCentre, {0, 0}, size);
    o.addComponent<UiImage>().color = color;  // a plain rectangle: a stretched bar would bulge
    return o;
}

// A panel that covers the whole screen (and swallows the touches meant for what is below).
GameObject& cover(Engine& e, const char* name, Transform& parent, Vec4 color) {
    return ScreenWidgets::cover(e, name, parent, color);
}

// Puts the image, the button and its text on one object. Callers rely on that: they reach the
// caption or the background later through getComponent on the button's own object.
UiButton& button(Engine& e, const UiSprites& s, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, Vec4 color = kButton) {
    GameObject& o = L::widget(e, name, parent, anchor, pos, size);
    L::image(o, s.bar, color);
    UiButton& b = o.addComponent<UiButton>();
    UiText& t = o.addComponent<UiText>();
    t.text = text;
    // The caption follows the button's height: 76 high gives about 34, 60 high gives 27. Narrow or
    // very tall buttons override it afterwards.
    t.fontSize = size.y * 0.45f;
    t.bold = true;
    return b;
}

// The clock and the position line are children of the box, so the box's narrow variant carries
// both along. The message and the pause button hang on the HUD itself and need variants of their
// own.
void topBar(Engine& e, const UiSprites& s, Transform& hud, RaceHudWidgets& w) {
    GameObject& back = L::widget(e, "ClockBox", hud, {0.5f, 1}, {0, -52}, {360, 92});
    L::image(back, s.bar, {0, 0, 0, 0.5f});
    w.clock = &label(e, "Clock", back.transform(), kCentre, {0, 14}, {340, 50}, "00 : 00 : 00", 42, true);
    w.positionLine = &label(e, "PositionLine", back.transform(), kCentre, {0, -26}, {340, 34}, "", 28, true, kGold);
    w.checkpointMessage = &label(e, "CheckpointMessage", hud, {0.5f, 1}, {0, -140}, {300, 70}, "", 56, true,
                                 {0.3f, 1.0f, 0.4f, 1.0f});
    // The whole object is off, not just its text empty, so whoever shows a message has to activate
    // the object as well as set the text.
    w.checkpointMessage->gameObject().setActive(false);
    w.pauseButton = &button(e, s, "PauseButton", hud, {0, 1}, {370, -50}, {76, 60}, "II", {0, 0, 0, 0.5f});
    // On a phone held upright the dial takes the top right: the clock goes under it.
    back.addComponent<UiNarrowVariant>().narrowAt({0.5f, 1}, {0, -340});
    // Upright, three things stack from the top: the clock box at -340, the level name at -400 (set
    // in build) and this message at -440. Move one and the others need checking.
    w.checkpointMessage->gameObject().addComponent<UiNarrowVariant>().narrowAt({0.5f, 1}, {0, -440});
    w.pauseButton->gameObject().addComponent<UiNarrowVariant>().narrowAt({0, 1}, {50, -45});
}

// The bar is 320 high and the knobs run from barStartY to barEndY, -150 to 150 from its middle, so
// a knob's centre stops 10 short of either end. Changing the height means changing those two
// defaults as well.
void progressBar(Engine& e, const UiSprites& s, Transform& hud, RaceHudWidgets& w) {
    GameObject& bar = L::widget(e, "ProgressBar", hud, {0, 0.5f}, {40, 10}, {14, 320});
    L::image(bar, s.bar, {1, 1, 1, 0.45f});
    label(e, "BarFinish", bar.transform(), {0.5f, 1}, {0, 22}, {80, 30}, "FIN", 22, true);
    const Vec4 colours[] = {{0.2f, 0.6f, 1.0f, 1}, {0.2f, 0.9f, 0.3f, 1}, {1.0f, 0.55f, 0.1f, 1}};
    // Makes as many knobs as there are colours; both counts must change together. They are stored
    // in the order made, so entry 0 is the blue one.
    for (int k = 0; k < 3; ++k) {
        GameObject& knob = L::widget(e, "RiderKnob", bar.transform(), kCentre, {0, w.barStartY}, {22, 22});
        L::image(knob, s.roundButton, colours[k]);
        w.riderKnobs.push_back(&knob);
    }
    // Larger than the other knobs, 30 against 22, so the player's stays visible when riders share
    // a spot on the bar.
    GameObject& player = L::widget(e, "PlayerKnob", bar.transform(), kCentre, {0, w.barStartY}, {30, 30});
    L::image(player, s.roundButton, {1, 0.9f, 0.1f, 1});
    w.playerKnob = &player;
}

void countdown(Engine& e, const UiSprites& s, Transform& c, RaceHudWidgets& w) {
    GameObject& p = L::widget(e, "CountdownPanel", c, kCentre, {0, 60}, {900, 320});
    w.raceKind = &label(e, "RaceKind", p.transform(), {0.5f, 1}, {0, -40}, {880, 70}, "", 30, true);
    L::image(L::widget(e, "RaceKindBack", w.raceKind->transform(), kCentre, {0, 0}, {880, 64}), s.bar, {0, 0, 0, 0.55f});
    // Must stay a direct child of the panel, because the panel itself is not stored: users of the
    // struct reach it as this text's parent.
    w.countDown = &label(e, "CountDown", p.transform(), kCentre, {0, -40}, {300, 160}, "3", 130, true);
}

// The cover fills the screen behind the panel, and it is the cover that is stored, so switching
// that one object shows or hides the whole menu.
void pauseMenu(Engine& e, const UiSprites& s, Transform& c, RaceHudWidgets& w) {
    GameObject& m = cover(e, "PauseMenu", c, {0, 0, 0, 0.35f});
    w.pauseMenu = &m;
    GameObject& p = panel(e, s, "PausePanel", m.transform(), {520, 520});
    Transform& t = p.transform();
    label(e, "PauseTitle", t, {0.5f, 1}, {0, -55}, {400, 70}, "PAUSED", 54, true);
    // The three buttons step down by 85 and are 70 high, which leaves 15 between them.
    w.resume = &button(e, s, "Resume", t, {0.5f, 1}, {0, -150}, {380, 70}, "RESUME");
    w.pauseRetry = &button(e, s, "Retry", t, {0.5f, 1}, {0, -235}, {380, 70}, "RETRY");
    w.pauseHome = &button(e, s, "Home", t, {0.5f, 1}, {0, -320}, {380, 70}, "MENU");
    label(e, "SoundLabel", t, {0.5f, 0}, {-115, 120}, {180, 30}, "SOUND", 24, true);
    w.soundToggle = &button(e, s, "Sound", t, {0.5f, 0}, {-115, 65}, {170, 64}, "", {1, 1, 1, 0.18f});
    // button() has already put a text on this object, so the status is the button's own caption
    // rather than a second label over it.
    w.soundStatus = w.soundToggle->gameObject().getComponent<UiText>();
    w.soundStatus->text = "ON";
    w.soundStatus->color = kGold;
    label(e, "ControlsLabel", t, {0.5f, 0}, {105, 120}, {240, 30}, "CONTROLS", 24, true);
    // The selected mode's button is white, the other grey: their labels sit above them.
    w.touchSelector = &button(e, s, "TouchSelector", t, {0.5f, 0}, {45, 65}, {110, 64}, "", {1, 1, 1, 1});
    w.tiltSelector = &button(e, s, "TiltSelector", t, {0.5f, 0}, {165, 65}, {110, 64}, "", {1, 1, 1, 1});
    // The images are kept apart from the buttons so that the selected mode can be shown by tint
    // alone. Both start white; the choice is painted later.
    w.touchImage = w.touchSelector->gameObject().getComponent<UiImage>();
    w.tiltImage = w.tiltSelector->gameObject().getComponent<UiImage>();
    // Gives both mode buttons dark captions without a shadow, readable on a white or grey
    // background. The size is set to 24 by hand, since the 28.8 that button() derives from a
    // height of 64 is large for a width of 110.
    const std::pair<UiButton*, const char*> modes[] = {{w.touchSelector, "TOUCH"}, {w.tiltSelector, "TILT"}};
    for (const auto& [b, name] : modes) {
        UiText* t2 = b->gameObject().getComponent<UiText>();
        t2->text = name;
        t2->color = {0.05f, 0.05f, 0.08f, 1};
        t2->shadow = false;
        t2->fontSize = 24;
    }
}

// Places three stars in a shallow arch: k = 0 at (-110, 0), k = 1 at (0, 20) and k = 2 at (110,
// 0). The index runs left to right and is the order in w.stars.
void stars(Engine& e, const UiSprites& s, Transform& parent, RaceHudWidgets& w) {
    for (int k = 0; k < 3; ++k) {
        GameObject& star = L::widget(e, "Star", parent, kCentre, {(k - 1) * 110.0f, k == 1 ? 20.0f : 0.0f}, {100, 100});
        w.stars[k] = &L::image(star, s.star, kDimStar);
    }
}

// Several widgets here share one place and are meant to take turns: the two headings, and the
// sprint and checkpoint blocks. Exactly one of each pair should be active when the page is shown,
// or their texts overlap.
void resultPage1(Engine& e, const UiSprites& s, Transform& r, RaceHudWidgets& w) {
    GameObject& p1 = L::widget(e, "ResultPage1", r, kCentre, {0, 0}, {760, 560});
    p1.addComponent<UiImage>().color = kPanel;
    w.page1 = &p1;
    Transform& t = p1.transform();
    // Stored as an object rather than a text, because the wording is fixed and only its visibility
    // changes.
    w.wonHeading1 = &label(e, "WonHeading", t, {0.5f, 1}, {0, -50}, {700, 70}, "RACE COMPLETE", 46, true, kGold).gameObject();
    w.lostHeading1 = &label(e, "LostHeading", t, {0.5f, 1}, {0, -50}, {700, 70}, "RACE OVER", 46, true).gameObject();
    GameObject& starRow = L::widget(e, "Stars", t, {0.5f, 1}, {0, -170}, {400, 120});
    stars(e, s, starRow.transform(), w);
    // The position and its suffix are separate texts so the suffix can be small and raised, as in
    // a large 1 with a small ST beside it.
    GameObject& sprint = L::widget(e, "SprintPage", t, kCentre, {0, -30}, {700, 160});
    w.sprintPage1 = &sprint;
    w.position = &label(e, "Position", sprint.transform(), kCentre, {-20, 0}, {160, 140}, "", 120, true);
    w.positionSuffix = &label(e, "PositionSuffix", sprint.transform(), kCentre, {80, 30}, {80, 60}, "", 48, true);
    GameObject& cp = L::widget(e, "CheckpointPage", t, kCentre, {0, -30}, {700, 160});
    w.checkpointPage1 = &cp;
    label(e, "TimeLeftLabel", cp.transform(), kCentre, {0, 50}, {600, 40}, "TIME LEFT", 28, true, kGold);
    w.timeLeft = &label(e, "TimeLeft", cp.transform(), kCentre, {0, 0}, {600, 70}, "", 64, true);
    w.remark = &label(e, "Remark", cp.transform(), kCentre, {0, -55}, {700, 40}, "", 26);
    w.continueButton = &button(e, s, "Continue", t, {0.5f, 0}, {-130, 70}, {240, 76}, "CONTINUE");
    w.nextRace1 = &button(e, s, "NextRace", t, {0.5f, 0}, {130, 70}, {240, 76}, "NEXT RACE", {0.15f, 0.65f, 0.3f, 0.95f});
}

// The second page has standings on the left, rewards on the right and the buttons along the
// bottom. As on the first page, the won and lost headings lie on the same spot and only one may
// show.
void resultPage2(Engine& e, const UiSprites& s, Transform& r, RaceHudWidgets& w) {
    GameObject& p2 = L::widget(e, "ResultPage2", r, kCentre, {0, 0}, {900, 600});
    p2.addComponent<UiImage>().color = kPanel;
    w.page2 = &p2;
    Transform& t = p2.transform();
    w.victory = &label(e, "Victory", t, {0.5f, 1}, {0, -45}, {800, 64}, "", 50, true);
    w.wonHeading2 = &label(e, "WonHeading2", t, {0.5f, 1}, {0, -95}, {800, 34}, "Well ridden!", 26, false, kGold).gameObject();
    w.lostHeading2 = &label(e, "LostHeading2", t, {0.5f, 1}, {0, -95}, {800, 34}, "Try again!", 26).gameObject();
    GameObject& board = L::widget(e, "Standings", t, {0.5f, 1}, {-170, -240}, {480, 230});
    w.standingsCircle = &board.addComponent<UiImage>();
    w.standingsCircle->color = {1, 1, 1, 0.08f};
    for (int k = 0; k < 4; ++k) {
        // Rows 52 apart from the top down: 80, 28, -24, -76. Rank and time use the same y, so
        // entry k of both arrays forms one line.
        const float y = 80.0f - k * 52.0f;
        w.ranks[k] = &label(e, "Rank", board.transform(), kCentre, {-80, y}, {300, 44}, "", 30, true);
        w.ranks[k]->align = TextAlign::Left;
        w.timings[k] = &label(e, "Timing", board.transform(), kCentre, {150, y}, {200, 44}, "", 28);
    }
    GameObject& coins = L::widget(e, "Rewards", t, {0.5f, 1}, {270, -240}, {300, 230});
    coins.addComponent<UiImage>().color = {1, 1, 1, 0.08f};
    const char* names[] = {"LEVEL", "BONUS", "TOTAL"};
    // Addresses of the struct's fields, in the same order as the names above, so the loop can fill
    // three separate members. Reordering one list without the other would put values beside the
    // wrong names.
    UiText** values[] = {&w.levelReward, &w.bonusReward, &w.total};
    for (int k = 0; k < 3; ++k) {
        // The rows lie at 65, 0 and -65; the last, TOTAL, gets the larger type.
        const float y = 65.0f - k * 65.0f;
        label(e, "RewardName", coins.transform(), kCentre, {-70, y}, {140, 40}, names[k], 26, true, kGold);
        *values[k] = &label(e, "RewardValue", coins.transform(), kCentre, {75, y}, {140, 50}, "", k == 2 ? 40 : 32, true);
    }
    // Centred at x = 270 like the rewards box, so it stands under the coins it concerns.
    w.doubleReward = &button(e, s, "DoubleReward", t, {0.5f, 0}, {270, 170}, {300, 64}, "2X COINS (VIDEO)",
                             {0.85f, 0.55f, 0.1f, 0.95f});
    w.retry = &button(e, s, "ResultRetry", t, {0.5f, 0}, {-280, 65}, {240, 76}, "RETRY");
    w.home = &button(e, s, "ResultHome", t, {0.5f, 0}, {0, 65}, {240, 76}, "MENU");
    w.nextRace2 = &button(e, s, "NextRace2", t, {0.5f, 0}, {280, 65}, {240, 76}, "NEXT RACE", {0.15f, 0.65f, 0.3f, 0.95f});
}

// Three separate prompts. The extra-time offer has a cover behind it that takes the touches for
// the screen below; the notice and the trial prompt hang straight on the canvas without one.
void offers(Engine& e, const UiSprites& s, Transform& c, RaceHudWidgets& w) {
    GameObject& offer = cover(e, "ExtraTimeOffer", c, {0, 0, 0, 0.45f});
    w.extraTimeOffer = &offer;
    GameObject& p = panel(e, s, "OfferPanel", offer.transform(), {640, 380});
    label(e, "OfferTitle", p.transform(), {0.5f, 1}, {0, -60}, {600, 70}, "TIME'S UP!", 56, true, {1, 0.35f, 0.3f, 1});
    // The number is wording only: changing it here does not change any time in the race.
    label(e, "OfferText", p.transform(), kCentre, {0, 20}, {600, 80}, "Watch a video for 15 more seconds?", 30);
    w.watchVideo = &button(e, s, "WatchVideo", p.transform(), {0.5f, 0}, {-140, 70}, {250, 76}, "WATCH VIDEO",
                           {0.85f, 0.55f, 0.1f, 0.95f});
    w.decline = &button(e, s, "Decline", p.transform(), {0.5f, 0}, {140, 70}, {250, 76}, "NO THANKS", {0.4f, 0.4f, 0.45f, 0.95f});

    GameObject& notice = L::widget(e, "NoVideoNotice", c, {0.5f, 0}, {0, 120}, {640, 80});
    L::image(notice, s.bar, {0.6f, 0.1f, 0.1f, 0.92f});
    label(e, "NoVideoText", notice.transform(), kCentre, {0, 0}, {620, 60}, "No video available right now. Try later.", 28, true);
    w.noVideoNotice = &notice;

    GameObject& trial = panel(e, s, "TrialBikePrompt", c, {640, 320});
    w.trialPrompt = &trial;
    label(e, "TrialText", trial.transform(), {0.5f, 1}, {0, -80}, {600, 100}, "Liked this bike?\nBuy it in the garage!", 34, true);
    w.trialBuy = &button(e, s, "TrialBuy", trial.transform(), {0.5f, 0}, {-130, 65}, {230, 70}, "TO GARAGE");
    w.trialNo = &button(e, s, "TrialNo", trial.transform(), {0.5f, 0}, {130, 65}, {230, 70}, "NO", {0.4f, 0.4f, 0.45f, 0.95f});
}

// Lays the levels out in two rows of five, so there is room for ten names.
void levelPicker(Engine& e, const UiSprites& s, Transform& c, RaceHudWidgets& w, const std::vector<std::string>& names) {
    GameObject& picker = cover(e, "LevelPicker", c, {0.03f, 0.04f, 0.08f, 0.94f});
    w.levelPicker = &picker;
    label(e, "PickerTitle", picker.transform(), {0.5f, 1}, {0, -70}, {800, 80}, "CHOOSE A LEVEL", 56, true);
    GameObject& grid = L::widget(e, "LevelGrid", picker.transform(), kCentre, {0, 0}, {1200, 420});
    for (size_t i = 0; i < names.size(); ++i) {
        // The column comes from i % 5, centred on the grid: -480, -240, 0, 240, 480. Index 7 is
        // column 2, so x = 0, in the lower row.
        const float x = (static_cast<float>(i % 5) - 2.0f) * 240.0f;
        const float y = i < 5 ? 60.0f : -130.0f;
        // The kind comes from the index alone, not from the level's data: index 0, shown as 1,
        // reads SPRINT and index 1, shown as 2, reads CHECKPOINT. The button colour follows the
        // same rule.
        const std::string kind = i % 2 ? "CHECKPOINT" : "SPRINT";
        UiButton& b = button(e, s, "LevelButton", grid.transform(), kCentre, {x, y}, {220, 160},
                             std::to_string(i + 1), i % 2 ? Vec4(0.75f, 0.45f, 0.1f, 0.95f) : kButton);
        // Replaces the 72 derived from the button's height of 160, leaving room for the two small
        // lines below the number.
        b.gameObject().getComponent<UiText>()->fontSize = 64;
        label(e, "LevelName", b.transform(), {0.5f, 0}, {0, 40}, {210, 30}, names[i], 17, true);
        label(e, "LevelKind", b.transform(), {0.5f, 0}, {0, 16}, {210, 24}, kind, 15);
        // Kept in the order of the names, so a button's index is its level's index; the caller
        // binds by it.
        w.levelButtons.push_back(&b);
    }
}

} // namespace

// The result holds plain pointers into the scene and owns nothing, so it is of use only while
// those objects live.
RaceHudWidgets RaceHudLayout::build(Engine& e, const UiSprites& s, const std::vector<std::string>& levelNames) {
    RaceHudWidgets w;
    // Dialogs and pages keep their whole layout on any screen shape.
    GameObject& canvas = e.createObject("RaceCanvas");
    Canvas& dialogs = canvas.addComponent<Canvas>();
    // Higher than the HUD's 5, so menus and result pages are drawn over the clock and the progress
    // bar.
    dialogs.sortOrder = 10;
    dialogs.shrinkToFit = true;
    w.canvas = &canvas;
    Transform& c = canvas.transform();
    // The racing part has a canvas of its own: the race shows and hides it with the dashboard.
    GameObject& hud = e.createObject("RaceHud");
    hud.addComponent<Canvas>().sortOrder = 5;
    w.hud = &hud;
    topBar(e, s, hud.transform(), w);
    progressBar(e, s, hud.transform(), w);
    // Left empty here; the caller writes the name once it knows which level was built.
    w.levelName = &label(e, "LevelName", hud.transform(), {0, 1}, {170, -24}, {300, 30}, "", 22, true, kGold);
    w.levelName->gameObject().addComponent<UiNarrowVariant>().narrowAt({0.5f, 1}, {0, -400});
    countdown(e, s, c, w);
    pauseMenu(e, s, c, w);
    GameObject& result = cover(e, "GameOverScreen", c, {0, 0, 0, 0.25f});
    w.result = &result;
    resultPage1(e, s, result.transform(), w);
    resultPage2(e, s, result.transform(), w);
    offers(e, s, c, w);
    levelPicker(e, s, c, w, levelNames);
    return w;
}

} // namespace skid

/*
 * Plays one ad at a time as a countdown, with an overlay drawn when there is a UI. open() takes
 * the ad and sets its time; beginFrame() tells queued failures, counts down and calls end(), which
 * clears the state and reports the outcome. close() only raises a flag for the next beginFrame(),
 * so callbacks run from the frame step alone.
 */
#include "platform/services/DesktopAdScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

constexpr int kOverlaySortOrder = 1100;  // above every screen of the game and the toasts
constexpr Vec4 kBackdrop{0.03f, 0.03f, 0.05f, 0.99f};
// The card is 760 wide: a canvas 960 units wide keeps it whole on a phone held upright.
constexpr Vec2 kOverlayReference{960.0f, 720.0f};
constexpr Vec4 kCard{0.12f, 0.16f, 0.28f, 1.0f};
constexpr Vec4 kBadge{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Vec4 kDim{0.7f, 0.72f, 0.78f, 1.0f};

// Both anchors share one point, so pos is an offset from that point of the parent and size is the
// full size.
GameObject& widget(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

UiText& text(GameObject& o, const std::string& s, float size, bool bold, Vec4 color = Vec4(1.0f)) {
    UiText& t = o.addComponent<UiText>();
    t.text = s;
    t.fontSize = size;
    t.bold = bold;
    t.color = color;
    return t;
}

std::string countdownText(bool rewarded, float left) {
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is up; an overrun
    // such as -0.1 is clamped to 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
    return (rewarded ? "Reward in " : "Back to the game in ") + std::to_string(seconds);
}

} // namespace

void DesktopAdScreen::open(DesktopAdShow show) {
    // One ad at a time; and a network told to fail shows nothing. Either way the answer comes
    // at the next frame, as a network's would.
    if (active_ || show.outcome == DesktopAdOutcome::Failed) {
        // The callback is moved into the queued function because show is gone once open() returns.
        due_.push_back([ended = std::move(show.ended)] {
            if (ended) ended(DesktopAdEnd::Failed);
        });
        return;
    }
    current_ = std::move(show);
    active_ = true;
    // end() leaves this flag as it was, so without the reset a press on the last ad would close
    // this one at once.
    closePressed_ = false;
    // A video that the behaviour skips is closed half way, as an impatient player would.
    left_ = current_.outcome == DesktopAdOutcome::Skipped ? 0.5f * current_.seconds : current_.seconds;
    drawOverlay();
}

void DesktopAdScreen::close() {
    // A press with no ad up is ignored.
    if (active_) closePressed_ = true;
}

void DesktopAdScreen::beginFrame(Engine&, float realDt) {
    std::vector<std::function<void()>> due;
    // Swapped out first: a callback may call open() and queue another failure, which then waits
    // for the next frame instead of growing the list being walked.
    due.swap(due_);
    // Runs before the active_ test, since failures can be pending with no ad up. An ad opened by
    // one of these callbacks already counts this frame's time.
    for (auto& tell : due) tell();
    if (!active_) return;
    // Negative or non-finite frame times count as zero, so the countdown cannot run backwards or
    // turn into NaN.
    left_ -= std::isfinite(realDt) ? std::max(0.0f, realDt) : 0.0f;
    if (countdown_) countdown_->text = countdownText(current_.rewarded, left_);
    // Tested before the time, so a rewarded video closed in its very last frame still ends
    // Skipped. An interstitial has no reward to lose and ends Completed.
    if (closePressed_) {
        end(current_.rewarded ? DesktopAdEnd::Skipped : DesktopAdEnd::Completed);
    } else if (left_ <= 0.0f) {
        // For an interstitial the Skipped behaviour only shortens the show: 5 seconds become 2.5,
        // and it still ends Completed.
        const bool skipped = current_.outcome == DesktopAdOutcome::Skipped && current_.rewarded;
        end(skipped ? DesktopAdEnd::Skipped : DesktopAdEnd::Completed);
    }
}

void DesktopAdScreen::end(DesktopAdEnd how) {
    removeOverlay();
    // Must be cleared before the callback runs, or an ad opened from it would be refused as a
    // second one.
    active_ = false;
    // The network's handler may open the next ad at once.
    auto ended = std::move(current_.ended);
    // Reset before the call, not after, or it would wipe an ad that the callback has just opened.
    current_ = DesktopAdShow{};
    if (ended) ended(how);
}

void DesktopAdScreen::drawOverlay() {
    const UiSystem* ui = engine_.system<UiSystem>();
    // countdown_ then stays null, which is why beginFrame() checks it.
    if (!ui) return;  // headless: the ad runs its course unseen
    Engine& e = engine_;
    GameObject& root = e.createObject("AdOverlay");
    e.keepAcrossLoads(root);
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kOverlaySortOrder;
    canvas.referenceResolution = kOverlayReference;
    canvas.shrinkToFit = true;
    Transform& c = root.transform();
    // The backdrop swallows every touch meant for the game below.
    GameObject& back = widget(e, "Backdrop", c, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Created with zero size; anchors moved to opposite corners stretch it over the whole canvas.
    UiRect* full = back.getComponent<UiRect>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    back.addComponent<UiImage>().color = kBackdrop;

    GameObject& badge = widget(e, "AdBadge", c, {0, 1}, {70, -50}, {90, 46});
    badge.addComponent<UiImage>().color = kBadge;
    text(badge, "AD", 30, true, {0.05f, 0.05f, 0.05f, 1});

    GameObject& card = widget(e, "Card", c, {0.5f, 0.5f}, {0, 30}, {760, 360});
    card.addComponent<UiImage>().color = kCard;
    // Title, body and network line are children of the card, so their anchors are relative to it
    // and they move with it.
    Transform& k = card.transform();
    text(widget(e, "Title", k, {0.5f, 1}, {0, -60}, {700, 70}), "ADVERTISEMENT", 58, true);
    text(widget(e, "Body", k, {0.5f, 0.5f}, {0, 10}, {700, 90}),
         current_.rewarded ? "A sample video plays here.\nWatch it to the end to earn your reward."
                           : "A sample advertisement is shown here.\nYour game goes on in a moment.",
         30, false);
    text(widget(e, "Network", k, {0.5f, 0}, {0, 40}, {700, 40}),
         (current_.rewarded ? "Rewarded video shown by the " : "Shown by the ") + current_.network, 24, false, kDim);
    // Kept so that beginFrame() can rewrite the number; it points into the overlay and is valid
    // only as long as that is.
    countdown_ = &text(widget(e, "Countdown", c, {0.5f, 0}, {0, 110}, {400, 80}),
                       countdownText(current_.rewarded, left_), 56, true, kBadge);

    GameObject& closeButton = widget(e, "Close", c, {1, 1}, {-70, -60}, {90, 90});
    closeButton.addComponent<UiImage>().color = {1, 1, 1, 0.22f};
    text(closeButton, "X", 46, true);
    // As close() only sets a flag, the overlay is not destroyed while its own button is still
    // running this handler.
    closeButton.addComponent<UiButton>().onClick.push_back([this] { close(); });
    if (current_.rewarded)
        text(widget(e, "CloseHint", c, {1, 1}, {-170, -130}, {300, 36}), "Closing now forfeits the reward", 20, false,
             kDim);
    overlay_ = &root;
}

void DesktopAdScreen::removeOverlay() {
    // The overlay may have been destroyed elsewhere already. Both pointers are cleared together
    // because the countdown belongs to it.
    if (overlay_ && !overlay_->destroyed()) engine_.destroy(*overlay_);
    overlay_ = nullptr;
    countdown_ = nullptr;
}

} // namespace skid

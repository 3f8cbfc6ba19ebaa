/*
 * Shows ads as an overlay made of game objects, in two steps. A request only records what is
 * wanted; beginFrame then opens the overlay, runs its countdown and closes it, so callbacks run
 * inside a later frame and not inside the request. overlay_ is set only while an ad is on screen,
 * and done_ holds the current video's callback until it is answered or the scene unloads.
 */
#include "platform/services/DesktopAdService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

constexpr int kOverlaySortOrder = 1000;  // above every screen of the game

GameObject& widget(Engine& e, const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

UiText& text(GameObject& o, const std::string& s, float size, bool bold) {
    UiText& t = o.addComponent<UiText>();
    t.text = s;
    t.fontSize = size;
    t.bold = bold;
    return t;
}

} // namespace

// The match is exact, so "Completed" returns false; out then keeps its old value.
bool DesktopAdSettings::parseOutcome(const std::string& text, VideoOutcome& out) {
    if (text == "completed") out = VideoOutcome::Completed;
    else if (text == "skipped") out = VideoOutcome::Skipped;
    else if (text == "unavailable") out = VideoOutcome::Unavailable;
    else return false;
    return true;
}

void DesktopAdService::showInterstitial(AdSlot) {
    // An interstitial has no callback to answer, so a request made while another ad is up or about
    // to open is simply dropped.
    if (!settings_.interstitials || showing() || pendingOpen_) return;
    pendingOpen_ = true;
    pendingVideo_ = false;
    left_ = settings_.interstitialSeconds;
}

void DesktopAdService::showRewardedVideo(VideoDone done) {
    // One video at a time: a second request while one plays finds nothing to show.
    if (done_ || showing()) {
        // beginFrame calls the queued callbacks without a check, so an empty one must not get in.
        if (done) unavailableQueue_.push_back(std::move(done));
        return;
    }
    done_ = std::move(done);
    if (settings_.videoOutcome == VideoOutcome::Unavailable) {
        unavailable_ = true;
        return;
    }
    pendingOpen_ = true;
    pendingVideo_ = true;
    left_ = settings_.videoSeconds;
}

void DesktopAdService::skip() { skipped_ = true; }

void DesktopAdService::beginFrame(Engine& engine, float realDt) {
    std::vector<VideoDone> refused;
    // A callback may ask for another video; if that is refused, it lands in the emptied queue for
    // the next frame and leaves this loop's vector alone.
    refused.swap(unavailableQueue_);
    for (VideoDone& d : refused) d(VideoOutcome::Unavailable);
    if (unavailable_) {
        unavailable_ = false;
        if (VideoDone d = std::exchange(done_, nullptr)) d(VideoOutcome::Unavailable);
    }
    if (pendingOpen_) {
        pendingOpen_ = false;
        video_ = pendingVideo_;
        // A skip() made while no ad was up must not close this one.
        skipped_ = false;
        open(engine, video_ ? "REWARDED VIDEO" : "ADVERTISEMENT", video_);
    }
    if (!overlay_) return;
    // A negative or non-finite frame time counts as 0, so it can neither lengthen the countdown
    // nor turn it into NaN.
    left_ -= std::isfinite(realDt) ? std::max(0.0f, realDt) : 0.0f;
    // Rounded up: 1.2 s left shows 2, and the last second reads 1, not 0.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left_))));
    if (left_ > 0.0f && !skipped_) return;
    close(engine);
    if (!video_) return;
    const VideoOutcome outcome = skipped_ ? VideoOutcome::Skipped : settings_.videoOutcome;
    // The overlay is closed and done_ emptied before the call, so the callback can ask for the
    // next video without being refused.
    if (VideoDone d = std::exchange(done_, nullptr)) d(outcome);
}

void DesktopAdService::open(Engine& e, const std::string& title, bool video) {
    GameObject& root = e.createObject("AdOverlay");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kOverlaySortOrder;
    Transform& c = root.transform();
    // The backdrop swallows every touch meant for the game below.
    GameObject& back = widget(e, "Backdrop", c, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.addComponent<UiImage>().color = {0.05f, 0.05f, 0.08f, 0.96f};
    text(widget(e, "Title", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {900, 80}), title, 56, true);
    text(widget(e, "Notice", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {900, 50}),
         video ? "Watch to the end for your reward" : "Your game goes on in a moment", 30, false);
    countdown_ = &text(widget(e, "Countdown", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {200, 90}), "", 72, true);
    if (video) {
        GameObject& closeButton = widget(e, "Close", c, {1, 1}, {1, 1}, {-70, -60}, {90, 90});
        closeButton.addComponent<UiImage>().color = {1, 1, 1, 0.2f};
        text(closeButton, "X", 44, true);
        // The click only sets a flag; the overlay, and this button with it, is destroyed in
        // beginFrame and not inside its own handler.
        closeButton.addComponent<UiButton>().onClick.push_back([this] { skip(); });
    }
    overlay_ = &root;
}

void DesktopAdService::close(Engine& e) {
    if (overlay_) e.destroy(*overlay_);
    overlay_ = nullptr;
    countdown_ = nullptr;
}

void DesktopAdService::sceneUnloaded(Engine&) {
    // The load took the overlay and the screen that asked: nobody is left to answer.
    overlay_ = nullptr;
    countdown_ = nullptr;
    // An ad asked for but not yet opened is dropped too, so it does not come up over the next
    // scene.
    pendingOpen_ = false;
    unavailable_ = false;
    done_ = nullptr;
    unavailableQueue_.clear();
}

} // namespace skid

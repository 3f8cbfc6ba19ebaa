#pragma once
// Advertising on a desktop: every ad is a full-screen overlay drawn by the game, marked
// "ADVERTISEMENT", with a countdown and, for videos, a close button that skips. How it
// behaves comes from its settings, so a developer can make videos complete, be skipped or be
// unavailable without a rebuild. It counts real time: the race stands still (time scale 0)
// while the extra-time video plays.
#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace skid {

class GameObject;
class UiText;

struct DesktopAdSettings {
    VideoOutcome videoOutcome = VideoOutcome::Completed;  // when the countdown ends
    float videoSeconds = 5.0f;
    float interstitialSeconds = 2.0f;
    bool interstitials = true;  // false: no interstitial is ever shown

    // "completed", "skipped" or "unavailable"; false for anything else.
    static bool parseOutcome(const std::string& text, VideoOutcome& out);
};

class DesktopAdService final : public AdService {
public:
    explicit DesktopAdService(DesktopAdSettings settings = {}) : settings_(settings) {}

    void showInterstitial(AdSlot slot) override;
    void showRewardedVideo(VideoDone done) override;
    bool showing() const override { return overlay_ != nullptr; }
    // Closes a video early: it counts as skipped (the overlay's close button).
    void skip();
    // How the next videos end, for a developer's or a test's run.
    void setVideoOutcome(VideoOutcome outcome) { settings_.videoOutcome = outcome; }

    void beginFrame(Engine& engine, float realDt) override;
    void sceneUnloaded(Engine& engine) override;

private:
    void open(Engine& engine, const std::string& title, bool video);
    void close(Engine& engine);

    DesktopAdSettings settings_;
    Engine* engine_ = nullptr;
    GameObject* overlay_ = nullptr;
    UiText* countdown_ = nullptr;
    float left_ = 0.0f;       // s of real time until the ad ends
    bool video_ = false;
    bool skipped_ = false;
    bool pendingOpen_ = false;  // asked between frames: the overlay opens at the next frame
    bool pendingVideo_ = false;
    bool unavailable_ = false;  // answer Unavailable at the next frame
    VideoDone done_;
    std::vector<VideoDone> unavailableQueue_;  // asked while another video played
};

} // namespace skid

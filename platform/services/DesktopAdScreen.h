#pragma once
// The screen on which the desktop stand-ins of the ad networks show their ads: one full-screen
// overlay at a time, drawn by the game and marked "ADVERTISEMENT", with a countdown, the role
// of the network that shows it (so a tester sees which link of a chain answered) and a close
// button. It names no advertiser. It counts real time, so an ad shown while the game stands
// still (time scale 0) still ends, and it survives scene loads: an interstitial shown on the
// way from the race to the menu stays up over the new scene and ends there.
//
// Every end is told in a later frame, never from inside open(): Completed when the countdown
// ran out, Skipped when the player (or the behaviour) closed it early, Failed when it could
// not be shown (another ad was up, or the network was told to fail).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/services/DesktopAdSettings.h"

namespace skid {

class Engine;
class GameObject;
class UiText;

enum class DesktopAdEnd { Completed, Skipped, Failed };

struct DesktopAdShow {
    std::string network;  // "video network", ...: who shows it
    bool rewarded = false;
    float seconds = 5.0f;
    DesktopAdOutcome outcome = DesktopAdOutcome::Completed;  // never Throws here
    std::function<void(DesktopAdEnd)> ended;
};

class DesktopAdScreen final : public EngineSystem {
public:
    explicit DesktopAdScreen(Engine& engine) : engine_(engine) {}
    DesktopAdScreen(const DesktopAdScreen&) = delete;
    DesktopAdScreen& operator=(const DesktopAdScreen&) = delete;

    void open(DesktopAdShow show);
    // An ad is on screen.
    bool showing() const { return active_; }
    // An ad of this network is on screen.
    bool showingFor(const std::string& network) const { return active_ && current_.network == network; }
    // The close button: a rewarded video ends Skipped, an interstitial Completed.
    void close();
    // Real seconds the ad on screen has left.
    float secondsLeft() const { return left_; }

    void beginFrame(Engine& engine, float realDt) override;

private:
    void drawOverlay();
    void removeOverlay();
    void end(DesktopAdEnd how);

    Engine& engine_;
    DesktopAdShow current_;
    bool active_ = false;
    float left_ = 0.0f;
    bool closePressed_ = false;
    GameObject* overlay_ = nullptr;
    UiText* countdown_ = nullptr;
    std::vector<std::function<void()>> due_;  // ends to tell at the next frame
};

} // namespace skid

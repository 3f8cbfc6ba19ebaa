/*
 * Runs the network's start-up, its interstitials and its single rewarded video from beginFrame,
 * which passes real time on to their slots. Loads do nothing until the start-up countdown has
 * ended. Callers own the interstitials and the network keeps only weak pointers to them, while the
 * rewarded video belongs to the network itself.
 */
#include "platform/services/DesktopMainAdNetwork.h"

#include <algorithm>
#include <cmath>

namespace skid {

// Its slot refers to the network's behaviour and screen, so the network must outlive it.
// createInterstitial has to set weak_, or show could never send closed.
class DesktopMainAdNetwork::DesktopInterstitial final : public MainAdNetwork::Interstitial {
public:
    DesktopInterstitial(DesktopMainAdNetwork& network)
        : network_(network), slot_(network.behaviour_, network.screen_, name, false) {}

    void load(const AdRequest&) override {
        if (!destroyed_ && network_.initialized_) slot_.load();
    }
    bool isLoaded() const override { return !destroyed_ && slot_.ready(); }
    void show() override {
        if (destroyed_) return;
        // The closed handler may destroy this object (and ask for a new one): only a weak
        // hold is taken into the answer.
        slot_.show([weak = weak_](DesktopAdEnd) {
            // The locked pointer keeps the object alive while its handlers run, even if one of
            // them drops the last outside reference.
            if (auto self = weak.lock(); self && !self->destroyed_) self->closed.emit();
        });
    }
    void destroy() override { destroyed_ = true; }

    void tick(float realDt) { slot_.tick(realDt); }
    bool destroyed() const { return destroyed_; }
    std::weak_ptr<DesktopInterstitial> weak_;

private:
    DesktopMainAdNetwork& network_;
    DesktopAdSlot slot_;
    bool destroyed_ = false;
};

class DesktopMainAdNetwork::DesktopRewardedVideo final : public MainAdNetwork::RewardedVideo {
public:
    explicit DesktopRewardedVideo(DesktopMainAdNetwork& network)
        : network_(network), slot_(network.behaviour_, network.screen_, name, true) {}

    void load(const AdRequest&, const std::string&) override {
        if (!network_.initialized_) return;
        // The object holds one video: a new load replaces the one it had.
        slot_.discard();
        slot_.load();
    }
    bool isLoaded() const override { return slot_.ready(); }
    void show() override {
        slot_.show([this](DesktopAdEnd end) {
            // The reward goes out before closed, so a handler of closed already knows whether one
            // was earned.
            if (end == DesktopAdEnd::Completed) rewarded.emit(AdReward{"coins", 1.0});
            closed.emit();
        });
    }

    void tick(float realDt) {
        // A failed load is not repeated here; the caller has to load again.
        if (slot_.tick(realDt) == DesktopAdSlot::LoadEvent::Failed) failedToLoad.emit("No fill");
    }

private:
    DesktopMainAdNetwork& network_;
    DesktopAdSlot slot_;
};

// behaviour_ and screen_ are declared before rewarded_ and so are set first, which the video's
// slot relies on when it binds to them.
DesktopMainAdNetwork::DesktopMainAdNetwork(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen)
    : behaviour_(behaviour), screen_(screen), rewarded_(std::make_unique<DesktopRewardedVideo>(*this)) {}

// Defined here because the unique_ptr needs the complete DesktopRewardedVideo to delete it.
DesktopMainAdNetwork::~DesktopMainAdNetwork() = default;

void DesktopMainAdNetwork::initialize(std::function<void()> done) {
    // A repeated call is ignored, and its done is never called.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    initDone_ = std::move(done);
    initLeft_ = behaviour_.loadSeconds;
}

std::shared_ptr<MainAdNetwork::Interstitial> DesktopMainAdNetwork::createInterstitial(const std::string&) {
    auto ad = std::make_shared<DesktopInterstitial>(*this);
    ad->weak_ = ad;
    interstitials_.push_back(ad);
    return ad;
}

MainAdNetwork::RewardedVideo& DesktopMainAdNetwork::rewardedVideo() { return *rewarded_; }

void DesktopMainAdNetwork::beginFrame(Engine&, float realDt) {
    const float dt = std::isfinite(realDt) ? std::max(0.0f, realDt) : 0.0f;
    if (initializing_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0.0f) {
            initializing_ = false;
            initialized_ = true;
            // initialized_ is already true here, so loads asked for inside done take effect; their
            // slots are ticked further down in this same frame.
            if (auto done = std::exchange(initDone_, nullptr)) done();
        }
    }
    // Interstitials that were destroyed or that nobody holds any more leave the list before the
    // ticks.
    std::erase_if(interstitials_, [](const std::weak_ptr<DesktopInterstitial>& w) {
        auto ad = w.lock();
        return !ad || ad->destroyed();
    });
    // A copy: a load finishing here cannot change the list, but stay safe against handlers.
    const auto now = interstitials_;
    for (const auto& w : now)
        if (auto ad = w.lock()) ad->tick(dt);
    rewarded_->tick(dt);
}

} // namespace skid

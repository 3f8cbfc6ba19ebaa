/*
 * Keeps two slots loaded, one for rewarded videos and one for the empty placement name. initialize
 * starts both loads, beginFrame advances them and repeats failed ones, and each show starts the
 * next load when it ends. A show that cannot be served still goes through the screen, so its
 * answer comes the same way as the others.
 */
#include "platform/services/DesktopVideoAdNetwork.h"

namespace skid {

namespace {
VideoShowResult resultOf(DesktopAdEnd end) {
    switch (end) {
        case DesktopAdEnd::Completed: return VideoShowResult::Finished;
        case DesktopAdEnd::Skipped: return VideoShowResult::Skipped;
        case DesktopAdEnd::Failed: return VideoShowResult::Failed;
    }
    return VideoShowResult::Failed;
}
} // namespace

// The slots keep a reference to the behaviour, so they are given the member copy and not the
// parameter; behaviour_ must stay declared before them.
DesktopVideoAdNetwork::DesktopVideoAdNetwork(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen)
    : behaviour_(behaviour),
      screen_(screen),
      rewarded_(behaviour_, screen, name, true),
      standard_(behaviour_, screen, name, false) {}

void DesktopVideoAdNetwork::initialize(const std::string&) {
    if (initialized_) return;
    initialized_ = true;
    rewarded_.load();
    standard_.load();
}

DesktopAdSlot* DesktopVideoAdNetwork::slot(const std::string& placement) {
    if (placement == rewardedPlacement) return &rewarded_;
    if (placement.empty()) return &standard_;
    return nullptr;
}

bool DesktopVideoAdNetwork::isReady(const std::string& placement) const {
    if (!initialized_) return false;
    if (placement == rewardedPlacement) return rewarded_.ready();
    return placement.empty() && standard_.ready();
}

void DesktopVideoAdNetwork::show(const std::string& placement, ShowDone done) {
    DesktopAdSlot* s = slot(placement);
    // A known placement is refused as well until initialize has been called.
    if (!s || !initialized_) {
        // An unknown placement shows nothing; the answer still comes.
        DesktopAdShow nothing;
        nothing.outcome = DesktopAdOutcome::Failed;
        nothing.ended = [done = std::move(done)](DesktopAdEnd) {
            if (done) done(VideoShowResult::Failed);
        };
        screen_.open(std::move(nothing));
        return;
    }
    // If the behaviour is Throws, the exception leaves through this call and done is never called.
    s->show([s, done = std::move(done)](DesktopAdEnd end) {
        // Reloading comes before the answer, so done already finds the next load under way.
        s->load();
        if (done) done(resultOf(end));
    });
}

void DesktopVideoAdNetwork::beginFrame(Engine&, float realDt) {
    for (DesktopAdSlot* s : {&rewarded_, &standard_})
        if (s->tick(realDt) == DesktopAdSlot::LoadEvent::Failed) s->load();  // an absent network keeps trying
}

} // namespace skid

/*
 * Counts one ad's load down in real time and, when shown, hands it to the shared screen with the
 * outcome its behaviour prescribes.
 */
#include "platform/services/DesktopAdSlot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace skid {

void DesktopAdSlot::load() {
    if (ready_) return;
    loading_ = true;
    left_ = behaviour_.loadSeconds;
}

void DesktopAdSlot::show(std::function<void(DesktopAdEnd)> ended) {
    // Thrown before anything changes, so a loaded ad stays ready.
    if (behaviour_.outcome == DesktopAdOutcome::Throws)
        throw std::runtime_error("the " + network_ + " failed inside its show call (desktop behaviour \"throws\")");
    DesktopAdShow s;
    s.network = network_;
    s.rewarded = rewarded_;
    s.seconds = behaviour_.adSeconds;
    s.outcome = ready_ ? behaviour_.outcome : DesktopAdOutcome::Failed;
    s.ended = std::move(ended);
    ready_ = false;
    screen_.open(std::move(s));
}

DesktopAdSlot::LoadEvent DesktopAdSlot::tick(float realDt) {
    if (!loading_) return LoadEvent::None;
    left_ -= std::isfinite(realDt) ? std::max(0.0f, realDt) : 0.0f;
    if (left_ > 0.0f) return LoadEvent::None;
    loading_ = false;
    // An absent network also waits out loadSeconds before it reports Failed, and it reports once
    // per load.
    ready_ = behaviour_.available;
    return ready_ ? LoadEvent::Loaded : LoadEvent::Failed;
}

} // namespace skid

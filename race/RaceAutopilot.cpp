#include "race/RaceAutopilot.h"

#include "frontend/AdPlacements.h"
#include "platform/core/Engine.h"
#include "race/Menu_Manager.h"

namespace skid {

void RaceAutopilot::update() {
    Menu_Manager* mm = Menu_Manager::instance;
    if (!mm || mm->raceOver() || !mm->offerShown()) {
        waited_ = 0.0f;
        return;
    }
    if (!asked_) {
        asked_ = true;
        mm->ExtraTimeGameButton();
        return;
    }
    // The offer is still open: the video was skipped or there was none. An ad on screen
    // is still answering.
    if (const auto* ads = engine().system<AdPlacements>(); ads && ads->showing()) return;
    waited_ += engine().time().unscaledDelta;
    if (waited_ >= patience) mm->EndGameRewarded();
}

} // namespace skid

#include "race/LoopAutopilot.h"

#include "ai/AI_Movement.h"

namespace skid {

void LoopAutopilot::update() {
    if (!driver || !driver->completedRace) return;
    ++laps_;
    driver->completedRace = false;
    driver->currentIndex = driver->startIndex;
    // Otherwise a reset right after the restart would think it is stuck at the same node.
    driver->lastCurrentIndex = driver->startIndex - 1;
}

} // namespace skid

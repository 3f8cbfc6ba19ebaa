#include "race/LoopAutopilot.h"

#include "ai/AI_Movement.h"
#include "ai/PathProgress.h"

namespace skid {

int LoopAutopilot::laps() const { return driver && driver->progress ? driver->progress->laps() : 0; }

void LoopAutopilot::update() {
    if (!driver || !driver->progress || !driver->progress->finished()) return;
    driver->progress->beginLap();
    // Otherwise a reset right after the restart would think it is stuck at the same node.
    driver->lastCurrentIndex = driver->progress->startIndex() - driver->progress->direction();
}

} // namespace skid

/*
 * Keeps the shared instance pointer in step with this component's creation and destruction.
 */
#include "frontend/Info_Prompter.h"

#include "platform/core/Survivor.h"

namespace skid {

void Info_Prompter::onCreated() { claimSurvivor(instance_, *this); }

void Info_Prompter::onDestroy() { releaseSurvivor(instance_, *this); }

} // namespace skid

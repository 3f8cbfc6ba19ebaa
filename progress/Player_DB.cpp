/*
 * Hands creation and destruction to the survivor helpers that manage thisInstance.
 */
#include "progress/Player_DB.h"

#include "platform/core/Survivor.h"

namespace skid {

void Player_DB::onCreated() { claimSurvivor(thisInstance, *this); }

void Player_DB::onDestroy() { releaseSurvivor(thisInstance, *this); }

} // namespace skid

#include "frontend/Garage_Bike_Stats.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {

void Garage_Bike_Stats::loadRecord() {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    if (!prefs) return;
    StatsAndPrices& p = Prices_Upgrades;
    p.bikeEngineLevel = prefs->readInt(p.engineUGPF);
    p.bikeBrakesLevel = prefs->readInt(p.brakesUGPF);
    p.bikeTyresLevel = prefs->readInt(p.tyresUGPF);
    // An owned bike is any non-zero value under its key.
    lockedInitially = !p.bikeLockPF.empty() && prefs->readInt(p.bikeLockPF) == 0;
}

} // namespace skid

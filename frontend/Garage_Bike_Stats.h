#pragma once
// One bike on display in the garage: its name, prices, the names of its saved keys, the
// camera points of its three upgrade views, and (loaded from the saved record each time the
// bike is shown) its upgrade levels and whether it is still locked.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace skid {

class Transform;

class Garage_Bike_Stats : public Component {
public:
    // Prices, levels and key names of one bike; the one price ladder serves all three parts.
    struct StatsAndPrices {
        int32_t unlockPrice = 0;
        int32_t bikeEngineLevel = 0;  // 0 to 3 in normal play; loaded from the record
        int32_t bikeBrakesLevel = 0;
        int32_t bikeTyresLevel = 0;
        std::string bikeLockPF;       // empty: owned from the start
        std::string engineUGPF;
        std::string brakesUGPF;
        std::string tyresUGPF;
        int32_t baseUpgradePrice = 0;    // level 0 to 1
        int32_t firstUpgradePrice = 0;   // level 1 to 2
        int32_t secondUpgradePrice = 0;  // level 2 to 3
    };

    std::string bikeName;
    StatsAndPrices Prices_Upgrades;
    Transform* engineView = nullptr;
    Transform* tyreView = nullptr;
    Transform* handlingView = nullptr;  // the brakes view
    bool lockedInitially = false;       // computed: the bike must still be bought

    // What the display shows under the name: figures taken from the bike's own description.
    std::string statsLine;

    // Re-reads the levels and the lock from the saved record (also done each time the bike is
    // switched on).
    void loadRecord();

protected:
    void onEnable() override { loadRecord(); }
};

} // namespace skid

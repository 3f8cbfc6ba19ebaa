#pragma once
// The batch-heavy run that record_writer makes and SavedRecordCrashTest checks: after the
// first-run grant, race results and purchases in turn, each one batch of three keys.
#include <string>

#include "frontend/SavedRecord.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"

namespace skid::test {

struct RecordRun {
    static constexpr int kReward = 100;  // coins a race pays
    static constexpr int kPrice = 30;    // coins a purchase costs
    static constexpr const char* kRaces = "Races";
    static constexpr const char* kBuys = "Buys";

    static std::string itemKey(int n) { return "Item" + std::to_string(n); }

    // Change n of the run (counted over every run on the record): two races, then a purchase.
    static void change(PrefsBatch& b, int n) {
        if (n % 3 == 2) {
            SavedRecord::changeCoins(b, -kPrice);
            b.writeInt(kBuys, b.readInt(kBuys) + 1);
            b.writeInt(itemKey(n), 1);
        } else {
            SavedRecord::changeCoins(b, kReward);
            b.writeInt(kRaces, b.readInt(kRaces) + 1);
            b.writeFloat(SavedRecord::levelBestTimeKey(n % 10), 60.0f + static_cast<float>(n));
        }
    }

    // Every change made so far, whole: the coins are exactly the first-run grant (once) and
    // what the races paid less what the purchases cost, and every purchase has its item.
    // Returns what is wrong, empty when nothing is.
    static std::string check(const PrefsStore& s) {
        const int races = s.readInt(kRaces), buys = s.readInt(kBuys);
        const int granted = s.readInt(SavedRecord::FirstRunDone) != 0 ? SavedRecord::firstRunCoins : 0;
        const int expected = granted + races * kReward - buys * kPrice;
        if (s.readInt(SavedRecord::Money) != expected)
            return "coins " + std::to_string(s.readInt(SavedRecord::Money)) + ", expected " + std::to_string(expected) +
                   " for " + std::to_string(races) + " races and " + std::to_string(buys) + " purchases";
        if ((races + buys > 0) && granted == 0) return "changes were saved but the first-run grant was not";
        int items = 0;
        for (int n = 0; n < races + buys; ++n) items += s.readInt(itemKey(n));
        if (items != buys) return std::to_string(items) + " items for " + std::to_string(buys) + " purchases";
        return {};
    }
};

} // namespace skid::test

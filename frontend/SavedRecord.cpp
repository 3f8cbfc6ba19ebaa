#include "frontend/SavedRecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/prefs/PrefsStore.h"

namespace skid::SavedRecord {
namespace {
std::string levelKey(int level, std::string_view suffix) {
    return "LV" + std::to_string(level) + std::string(suffix);
}
} // namespace

std::string levelUnlockKey(int level) { return levelKey(level, "_UL"); }
std::string levelStarsKey(int level) { return levelKey(level, "_Stars"); }
std::string levelBestTimeKey(int level) { return levelKey(level, "_BT"); }

int changeCoins(PrefsStore& prefs, int delta) {
    const int64_t sum = int64_t{prefs.readInt(Money)} + delta;
    const int balance = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    prefs.writeInt(Money, balance);
    return balance;
}

bool buy(PrefsStore& prefs, int price, std::string_view itemKey, int itemValue) {
    if (price < 0 || itemKey.empty() || prefs.readInt(Money) < price) return false;
    // The item first: a kill between the two writes leaves the player the item unpaid rather
    // than the coins gone for nothing.
    prefs.writeInt(itemKey, itemValue);
    changeCoins(prefs, -price);
    return true;
}

bool grantFirstRunCoins(PrefsStore& prefs) {
    if (prefs.readInt(FirstRunDone) != 0) return false;
    changeCoins(prefs, firstRunCoins);
    prefs.writeInt(FirstRunDone, 1);
    return true;
}

} // namespace skid::SavedRecord

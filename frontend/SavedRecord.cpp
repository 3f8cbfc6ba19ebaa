/*
 * Builds the names of the per-level keys and carries out the changes that touch the coin balance.
 * Purchases and the first-run gift collect their writes in a PrefsBatch and hand it to the store
 * once, with the batch form of changeCoins() doing the arithmetic for all of them.
 */
#include "frontend/SavedRecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "frontend/PlayerSettings.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"

namespace skid::SavedRecord {
namespace {
std::string levelKey(int level, std::string_view suffix) {
    return "LV" + std::to_string(level) + std::string(suffix);
}
} // namespace

bool isFixedKey(std::string_view key) {
    using P = PlayerSettings;
    // The size test comes before key[2] is read: "LV" alone is not fixed, "LV7x" is, "LVx" is not.
    for (std::string_view fixed : {Money, FirstRunDone, MusicOff, SoundOff, Controls, FirstPlaces, NoCrashWins, AirTime,
                                   TopSpeedTime, GetSetGoReported, ExpertRiderReported, StreetChampReported,
                                   RacingChampReported, KaChingReported, BikeKeeperReported, BigShotReported,
                                   MarvellousMalesReported, FlyHighReported, LikeTheWindReported, PendingReward, AdConsent,
                                   P::VolumeKey, P::GraphicsKey, P::RenderScaleKey, P::TiltKey, P::FullscreenKey,
                                   P::TouchButtonsKey})
        if (key == fixed) return true;
    // "LV" + a level number + a suffix belongs to the level records.
    return key.size() > 2 && key.starts_with("LV") && key[2] >= '0' && key[2] <= '9';
}

std::string levelUnlockKey(int level) { return levelKey(level, "_UL"); }
std::string levelStarsKey(int level) { return levelKey(level, "_Stars"); }
std::string levelBestTimeKey(int level) { return levelKey(level, "_BT"); }

int changeCoins(PrefsBatch& batch, int delta) {
    // The sum is taken in 64 bits, where two ints cannot overflow: 2147483600 + 100 is clamped to
    // 2147483647.
    const int64_t sum = int64_t{batch.readInt(Money)} + delta;
    const int balance = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    batch.writeInt(Money, balance);
    return balance;
}

int changeCoins(PrefsStore& prefs, int delta) {
    PrefsBatch batch(prefs);
    const int balance = changeCoins(batch, delta);
    prefs.write(batch);
    return balance;
}

bool buy(PrefsStore& prefs, int price, std::string_view itemKey, int itemValue) {
    // The coin key is refused as an item because writing itemValue to it would replace the balance
    // just reduced. A price of 0 passes whenever the balance is not negative.
    if (price < 0 || itemKey.empty() || itemKey == Money || prefs.readInt(Money) < price) return false;
    PrefsBatch batch(prefs);
    // Negating is free of overflow because negative prices were turned away above.
    changeCoins(batch, -price);
    batch.writeInt(itemKey, itemValue);
    prefs.write(batch);
    return true;
}

bool grantFirstRunCoins(PrefsStore& prefs) {
    if (prefs.readInt(FirstRunDone) != 0) return false;
    PrefsBatch batch(prefs);
    changeCoins(batch, firstRunCoins);
    batch.writeInt(FirstRunDone, 1);
    prefs.write(batch);
    return true;
}

} // namespace skid::SavedRecord

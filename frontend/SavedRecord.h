#pragma once
// The saved player record: every value the game keeps between runs is one key in the
// preference store. These are the keys with fixed names and the two rules every writer of
// the coin balance shares. Keys named by designer data (bike locks, upgrade levels, rider
// locks, the menu's music key) are not here: the scene settings carry them.
#include <string>
#include <string_view>

namespace skid {

class PrefsBatch;
class PrefsStore;

namespace SavedRecord {

inline constexpr std::string_view Money = "PL_Money";             // int, coin balance
inline constexpr std::string_view FirstRunDone = "FIR_TIME";      // int, non-zero once the first-run coins were given
inline constexpr std::string_view MusicOff = "Last_MSC";          // int, 0 on, 1 off (the menu's music)
inline constexpr std::string_view SoundOff = "Last_SND";          // int, 0 on, 1 off
inline constexpr std::string_view Controls = "Last_CTRL";         // int, 0 touch, 1 tilt
inline constexpr std::string_view FirstPlaces = "PL_FIRST";       // int, sprint races finished first
inline constexpr std::string_view NoCrashWins = "PL_NO_CRASH";    // int, won races without a fall
inline constexpr std::string_view AirTime = "PL_AirTime";         // float, seconds in the air, all runs
inline constexpr std::string_view TopSpeedTime = "PL_MSTime";     // float, seconds at 90 % of top speed
inline constexpr std::string_view GetSetGoReported = "PL_GSG";    // int flags: achievement reported
inline constexpr std::string_view ExpertRiderReported = "PL_ER";
inline constexpr std::string_view StreetChampReported = "PL_SC";
inline constexpr std::string_view RacingChampReported = "PL_RC";
inline constexpr std::string_view KaChingReported = "PL_KC";
inline constexpr std::string_view BikeKeeperReported = "PL_BK";
inline constexpr std::string_view BigShotReported = "PL_BS";
inline constexpr std::string_view MarvellousMalesReported = "PL_MM";
inline constexpr std::string_view FlyHighReported = "PL_FH";
inline constexpr std::string_view LikeTheWindReported = "PL_LTW";
inline constexpr std::string_view PendingReward = "GetMyReward";  // int, which reward the next video pays
inline constexpr std::string_view AdConsent = "myconcent";        // int, absent/0 unanswered, 1 yes, 2 no

inline constexpr int firstRunCoins = 200;

// A key the game itself names (every key above, the player's settings of PlayerSettings.h and
// any "LV" + digit key of the level records): data files may not name one for their own items.
bool isFixedKey(std::string_view key);

// "LV" + n + suffix, n in plain decimal: level 0 gives "LV0_UL", level 10 "LV10_UL".
std::string levelUnlockKey(int level);    // int, 1 = unlocked
std::string levelStarsKey(int level);     // int, 0 to 3
std::string levelBestTimeKey(int level);  // float, seconds on the race clock, 0 = none yet

// Reads the balance from the store (never from a copy), adds delta and writes the sum, in
// one step. Returns the new balance; it saturates at the int range rather than wrapping.
int changeCoins(PrefsStore& prefs, int delta);
// The same as part of a change of several keys (a race result, a purchase): the balance is
// read through the batch, so a second change in it builds on the first.
int changeCoins(PrefsBatch& batch, int delta);

// A purchase in the garage: the price leaves the balance and the bought item's key takes its
// new value (1 for an owned bike or rider, the next level for an upgrade), in one batch that
// reads the balance from the store itself, never from a copy shown on screen: a crash leaves
// both or neither. Refused, with nothing written, when the stored balance is short of the
// price or the price is negative, so a balance never goes below 0 through a purchase.
// Returns whether it was paid.
bool buy(PrefsStore& prefs, int price, std::string_view itemKey, int itemValue);

// The main menu's first start: when "FIR_TIME" reads 0, adds the first-run coins and marks
// them given, both in one batch: a crash between the two can no longer pay them again.
// Returns whether it gave them. An emptied store gives them again.
bool grantFirstRunCoins(PrefsStore& prefs);

} // namespace SavedRecord
} // namespace skid

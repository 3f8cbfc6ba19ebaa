/*
 * Turns the facts of a finished race into a result and keeps the saved record in step with it. The
 * path is read, decide, save: read loads the stored values, decide copies them and applies the
 * race without touching the store, and save writes back only what differs. Sprint races are judged
 * by position, checkpoint races by the time left. Standings stand apart from this path and make up
 * the other riders' lines from random draws, so they affect neither coins nor record.
 */
#include "race/RaceResult.h"

#include <algorithm>
#include <cmath>

#include "frontend/SavedRecord.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {

namespace record = SavedRecord;

namespace {

constexpr float kCoinsPerTopSpeedSecond = 20.0f;
constexpr float kCoinsPerAirSecond = 50.0f;
constexpr int kFirstPlacesForExpert = 3;
constexpr int kCleanWinsForStreetChamp = 1;
constexpr int kCleanWinsForRacingChamp = 3;

struct Earned {
    bool won = false;
    int stars = 0;
    int reward = 0;
};

// The thresholds are tested in rising order and a later match replaces an earlier one, so
// stars3Time must not lie below stars2Time. With thresholds of 10 and 20, 15 s left earns two
// stars and reward2. No time left, or a NaN, earns nothing.
Earned checkpointResult(float timeLeft, const LevelRecord& level) {
    if (!(timeLeft > 0.0f)) return {};
    Earned e{true, 1, level.reward3};
    if (timeLeft >= level.stars2Time) e = {true, 2, level.reward2};
    if (timeLeft >= level.stars3Time) e = {true, 3, level.reward1};
    return e;
}

Earned sprintResult(int position, const LevelRecord& level) {
    switch (position) {
        case 1: return {true, 3, level.reward1};
        case 2: return {true, 2, level.reward2};
        case 3: return {true, 1, level.reward3};
        default: return {};
    }
}

// The better of a stored time and this won race's time; a stored 0 (or a negative value
// left by an older game) counts as none.
float betterTime(RaceKind kind, float stored, float raced) {
    // Written as a negated comparison so that a NaN also keeps the stored time.
    if (!(raced > 0.0f)) return stored;
    if (!(stored > 0.0f)) return raced;
    // With 50 stored and 45 raced, a sprint records 45 while a checkpoint race keeps 50, since
    // there the figure is time left.
    return kind == RaceKind::Sprint ? std::min(stored, raced) : std::max(stored, raced);
}

// A U(a..b) draw: whole seconds from a to b.
float draw(std::mt19937& random, int a, int b) {
    // Both ends of the range can be drawn.
    return static_cast<float>(std::uniform_int_distribution<int>(a, b)(random));
}

} // namespace

const char* achievementTitle(RaceAchievement a) {
    switch (a) {
        case RaceAchievement::GetSetGo: return "GET SET GO!";
        case RaceAchievement::ExpertRider: return "EXPERT RIDER";
        case RaceAchievement::StreetChamp: return "STREET CHAMP";
        case RaceAchievement::RacingChamp: return "RACING CHAMP";
    }
    return "";
}

int RaceResult::bonus(float topSpeedTime, float airTime, int levelReward) {
    if (levelReward <= 0) return 0;
    // 2 s at top speed and 1.5 s in the air make 40 + 75 = 115 coins: paid in full against a level
    // reward of 200, cut to 100 against a reward of 100.
    const float b = kCoinsPerTopSpeedSecond * std::max(0.0f, topSpeedTime) + kCoinsPerAirSecond * std::max(0.0f, airTime);
    // Compared before truncating, so a huge (or non-finite) figure never leaves the int range.
    if (!(b < static_cast<float>(levelReward))) return levelReward;
    return static_cast<int>(b);
}

RaceOutcome RaceResult::decide(const RaceFinish& f, const LevelRecord& level, const StoredProgress& stored) {
    RaceOutcome o;
    o.after = stored;
    const Earned e = f.kind == RaceKind::Checkpoint ? checkpointResult(f.raceTime, level)
                                                    : sprintResult(f.position, level);
    o.won = e.won;
    o.stars = e.stars;
    o.levelReward = std::max(0, e.reward);
    o.bonus = bonus(f.topSpeedTime, f.airTime, o.levelReward);

    // The flag in the outcome's record is both the guard and the value saved later, so an
    // achievement is queued once and stays silent in later races once that record is stored.
    const auto report = [&](bool& flag, RaceAchievement a) {
        if (flag) return;
        flag = true;
        o.reports.push_back(a);
    };
    // Needs no win: finishing a sprint on the first level in any position is enough.
    if (f.kind == RaceKind::Sprint && f.levelIndex == 0) report(o.after.getSetGoReported, RaceAchievement::GetSetGo);
    if (f.kind == RaceKind::Sprint && f.position == 1) {
        ++o.after.firstPlaces;
        // At least, not exactly, the threshold: a record whose count already passed it with the
        // flag unset still gets its report on the next first place.
        if (o.after.firstPlaces >= kFirstPlacesForExpert) report(o.after.expertRiderReported, RaceAchievement::ExpertRider);
    }
    // A lost race leaves here with the stored stars, time and clean-win count untouched, but keeps
    // a first-level report made above.
    if (!o.won) return o;

    o.after.stars = std::clamp(std::max(stored.stars, o.stars), 0, 3);
    o.after.bestTime = betterTime(f.kind, stored.bestTime, f.raceTime);
    // With 10 levels, winning index 8 unlocks index 9, and winning index 9 unlocks nothing.
    o.unlockNext = f.levelIndex + 1 < f.levelCount;
    // This is a running total, not a streak: a win with a crash leaves it as it was.
    if (!f.crashedOnce) ++o.after.noCrashWins;
    if (o.after.noCrashWins >= kCleanWinsForStreetChamp) report(o.after.streetChampReported, RaceAchievement::StreetChamp);
    if (o.after.noCrashWins >= kCleanWinsForRacingChamp) report(o.after.racingChampReported, RaceAchievement::RacingChamp);
    return o;
}

const char* RaceResult::ordinalSuffix(int position) {
    switch (position) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::vector<StandingLine> RaceResult::standings(int position, float t, std::vector<std::string> names,
                                                std::mt19937& random) {
    // Per finishing position, the other three lines in drawing order: their position and the
    // range of whole seconds added to (+) or taken from (-) the player's time.
    struct Other {
        // The three positions of a row, together with the player's own, cover 1 to 4, so every
        // slot of the result gets filled.
        int position, sign, lo, hi;
    };
    static const Other kOthers[4][3] = {
        {{2, +1, 5, 19}, {3, +1, 21, 29}, {4, +1, 31, 39}},
        {{1, -1, 5, 19}, {3, +1, 5, 19}, {4, +1, 21, 39}},
        {{2, -1, 5, 19}, {1, -1, 21, 39}, {4, +1, 5, 19}},
        // Last: the 3rd is nearest ahead and the 2nd further (the other way round would list
        // the 2nd slower than the 3rd).
        {{2, -1, 21, 29}, {3, -1, 5, 19}, {1, -1, 31, 39}},
    };
    // Must precede the table lookup, which is indexed by position - 1.
    if (position < 1 || position > 4) return {};
    while (names.size() < 3) names.push_back("Rider " + std::to_string(names.size() + 2));
    std::vector<StandingLine> lines(4);
    lines[static_cast<size_t>(position - 1)] = {position, "YOU", std::max(0.0f, t), true};
    for (const Other& other : kOthers[position - 1]) {
        const size_t pick = std::uniform_int_distribution<size_t>(0, names.size() - 1)(random);
        // A second place at 40 s puts the winner at 21 to 35 s, the third at 45 to 59 s and the
        // fourth at 61 to 79 s. A short player time can push a rider ahead below zero, hence the
        // clamp in the next step.
        const float time = t + static_cast<float>(other.sign) * draw(random, other.lo, other.hi);
        lines[static_cast<size_t>(other.position - 1)] = {other.position, names[pick], std::max(0.0f, time), false};
        // Removing the drawn name, after it has been copied into its line, keeps it from being
        // drawn again.
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return lines;
}

StoredProgress RaceResult::read(const PrefsStore& prefs, int n) {
    StoredProgress s;
    s.stars = prefs.readInt(record::levelStarsKey(n));
    s.bestTime = prefs.readFloat(record::levelBestTimeKey(n));
    s.firstPlaces = prefs.readInt(record::FirstPlaces);
    s.noCrashWins = prefs.readInt(record::NoCrashWins);
    s.getSetGoReported = prefs.readInt(record::GetSetGoReported) != 0;
    s.expertRiderReported = prefs.readInt(record::ExpertRiderReported) != 0;
    s.streetChampReported = prefs.readInt(record::StreetChampReported) != 0;
    s.racingChampReported = prefs.readInt(record::RacingChampReported) != 0;
    return s;
}

bool RaceResult::save(PrefsStore& prefs, int n, const RaceOutcome& o) {
    // One batch: a kill at any moment leaves the whole result in the record or none of it.
    PrefsBatch batch(prefs);
    // Read afresh as the baseline for the comparisons below, so n must be the level the outcome
    // was decided for.
    const StoredProgress before = read(prefs, n);
    const StoredProgress& a = o.after;
    if (a.stars != before.stars) batch.writeInt(record::levelStarsKey(n), a.stars);
    if (a.bestTime != before.bestTime) batch.writeFloat(record::levelBestTimeKey(n), a.bestTime);
    if (o.unlockNext) batch.writeInt(record::levelUnlockKey(n + 1), 1);
    if (a.firstPlaces != before.firstPlaces) batch.writeInt(record::FirstPlaces, a.firstPlaces);
    if (a.noCrashWins != before.noCrashWins) batch.writeInt(record::NoCrashWins, a.noCrashWins);
    const auto flag = [&](bool now, bool was, std::string_view key) {
        // Flags are only ever raised here; a set one is never cleared.
        if (now && !was) batch.writeInt(key, 1);
    };
    flag(a.getSetGoReported, before.getSetGoReported, record::GetSetGoReported);
    flag(a.expertRiderReported, before.expertRiderReported, record::ExpertRiderReported);
    flag(a.streetChampReported, before.streetChampReported, record::StreetChampReported);
    flag(a.racingChampReported, before.racingChampReported, record::RacingChampReported);
    // Coins are added rather than compared with a baseline, so saving the same outcome twice pays
    // twice.
    if (o.total() > 0) record::changeCoins(batch, o.total());
    // With nothing to change, the store is left alone and the save counts as successful.
    return batch.empty() || prefs.write(batch);
}

} // namespace skid

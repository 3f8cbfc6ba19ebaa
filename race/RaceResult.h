#pragma once
// What a finished race is worth: win or loss, stars, the coins of the level and the riding
// bonus, the recorded time, the unlock of the next level, the counters behind three
// achievements and which achievements to report. Pure rules, apart from `read` and `save`,
// which take the saved record's values in and write the outcome back.
//
// The record only ever gets better: stars keep their maximum, the recorded time keeps the
// best time of a won race (the smallest elapsed time of a sprint, the largest time left of a
// checkpoint race), and a lost race writes neither. No time below zero is stored.
#include <random>
#include <string>
#include <vector>

#include "race/LevelRecord.h"

namespace skid {

class PrefsStore;

enum class RaceAchievement { GetSetGo, ExpertRider, StreetChamp, RacingChamp };
const char* achievementTitle(RaceAchievement a);  // "GET SET GO!", "EXPERT RIDER", ...

// How the race went, as the race components saw it.
struct RaceFinish {
    int levelIndex = 0;
    int levelCount = 10;        // no level past the last is ever unlocked
    RaceKind kind = RaceKind::Sprint;
    float raceTime = 0.0f;      // T: s elapsed (sprint) or s left (checkpoint)
    int position = 0;           // sprint: 1 ... riders; 0 for a checkpoint race
    float airTime = 0.0f;       // s in the air this race
    float topSpeedTime = 0.0f;  // s at top speed this race
    bool crashedOnce = false;   // the rider fell off at least once
};

// The saved values the result builds on.
struct StoredProgress {
    int stars = 0;
    float bestTime = 0.0f;  // 0 = none yet
    int firstPlaces = 0;
    int noCrashWins = 0;
    bool getSetGoReported = false;
    bool expertRiderReported = false;
    bool streetChampReported = false;
    bool racingChampReported = false;
};

struct RaceOutcome {
    bool won = false;
    int stars = 0;          // earned in this race, 0 ... 3
    int levelReward = 0;
    int bonus = 0;          // never above the level reward
    int total() const { return levelReward + bonus; }

    // The record after this race (values to write; unchanged ones equal the stored ones).
    StoredProgress after;
    bool unlockNext = false;
    std::vector<RaceAchievement> reports;  // flags set in `after`, reports to send
};

// One line of the sprint result's standings.
struct StandingLine {
    int position = 0;
    std::string name;  // "YOU" for the player
    float time = 0.0f;  // s, never below 0
    bool isPlayer = false;
};

class RaceResult {
public:
    static RaceOutcome decide(const RaceFinish& finish, const LevelRecord& level, const StoredProgress& stored);
    // 20 coins a second at top speed and 50 a second in the air, cut to the level reward.
    static int bonus(float topSpeedTime, float airTime, int levelReward);
    // The sprint standings: the player at `position` with T, the three other lines drawn
    // from `names` (three different names) with times round T. Empty for a position
    // outside 1 ... 4.
    static std::vector<StandingLine> standings(int position, float raceTime, std::vector<std::string> names,
                                               std::mt19937& random);
    static const char* ordinalSuffix(int position);  // "st", "nd", "rd", "th"

    static StoredProgress read(const PrefsStore& prefs, int levelIndex);
    // Writes the outcome as one batch: stars, recorded time, unlock, counters, flags and the
    // coins (read from the store, added to, written back). False when it is kept in memory only.
    static bool save(PrefsStore& prefs, int levelIndex, const RaceOutcome& outcome);
};

} // namespace skid

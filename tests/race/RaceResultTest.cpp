/*
 * These tests check how a finished race is judged and how the judgement reaches the saved
 * progress. RaceResult::decide takes the finish, the level's record and the stored progress and
 * returns an outcome without touching the prefs, so most cases are plain tables. RaceResult::read
 * supplies the stored part and save writes the outcome, in that order, since stars, best time and
 * counters are built on the old values. The last test makes the writing fail at one key after
 * another to show that a result is stored as one unit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "race/RaceResult.h"
#include "tests/support/TempFolder.h"

using namespace skid;

namespace {

// Rewards 1 to 3 go with three, two and one stars. The two star times apply to checkpoint races,
// where 10 s left earns two stars and 20 s earns three.
LevelRecord level() {
    LevelRecord l;
    l.reward1 = 300;
    l.reward2 = 200;
    l.reward3 = 100;
    l.startTime = 60.0f;
    l.timePerCP = 10.0f;
    l.stars2Time = 10.0f;
    l.stars3Time = 20.0f;
    return l;
}

RaceFinish sprint(int position, float t = 95.0f) {
    RaceFinish f;
    f.levelIndex = 2;
    f.kind = RaceKind::Sprint;
    f.position = position;
    f.raceTime = t;
    return f;
}

// In a checkpoint race raceTime holds the time left, so more is better, the opposite of a sprint.
// The position is left at its default because the time alone decides.
RaceFinish checkpoint(float timeLeft) {
    RaceFinish f;
    f.levelIndex = 3;
    f.kind = RaceKind::Checkpoint;
    f.raceTime = timeLeft;
    return f;
}

// Places 1 to 3 win and earn 4 minus the place in stars; 4, 5 and 0 lose. The stored stars are the
// greater of old and new, so a third place over a stored 3 leaves 3.
TEST(RaceResult, SprintPositions) {
    struct Case {
        int position;
        bool won;
        int stars, reward, storedBefore, storedAfter;
    };
    const std::vector<Case> cases{
        {1, true, 3, 300, 0, 3}, {2, true, 2, 200, 0, 2}, {3, true, 1, 100, 3, 3},  // stars never go down
        {2, true, 2, 200, 3, 3}, {4, false, 0, 0, 2, 2}, {5, false, 0, 0, 1, 1},   {0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StoredProgress stored;
        stored.stars = c.storedBefore;
        const RaceOutcome o = RaceResult::decide(sprint(c.position), level(), stored);
        EXPECT_EQ(o.won, c.won) << c.position;
        EXPECT_EQ(o.stars, c.stars) << c.position;
        EXPECT_EQ(o.levelReward, c.reward) << c.position;
        EXPECT_EQ(o.after.stars, c.storedAfter) << c.position;
        EXPECT_EQ(o.unlockNext, c.won) << c.position;
        EXPECT_EQ(o.after.firstPlaces, c.position == 1 ? 1 : 0) << c.position;
    }
}

TEST(RaceResult, CheckpointTimeLeft) {
    struct Case {
        float timeLeft;
        bool won;
        int stars, reward;
    };
    const std::vector<Case> cases{
        {12.7f, true, 2, 200}, {20.0f, true, 3, 300}, {9.99f, true, 1, 100}, {0.01f, true, 1, 100},
        {0.0f, false, 0, 0},   {-3.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        const RaceOutcome o = RaceResult::decide(checkpoint(c.timeLeft), level(), {});
        EXPECT_EQ(o.won, c.won) << c.timeLeft;
        EXPECT_EQ(o.stars, c.stars) << c.timeLeft;
        EXPECT_EQ(o.levelReward, c.reward) << c.timeLeft;
    }
}

// Fault of the text: a checkpoint win with fewer stars replaced a better record.
TEST(RaceResult, CheckpointStarsNeverGoDown) {
    StoredProgress stored;
    stored.stars = 3;
    EXPECT_EQ(RaceResult::decide(checkpoint(12.7f), level(), stored).after.stars, 3);
}

// Fault of the text: every completed race overwrote the time when it was "smaller", so a lost
// sprint could set a record and a checkpoint race kept its worst (even negative) time left.
TEST(RaceResult, RecordedTimeKeepsTheBestWonRace) {
    // A sprint keeps the smaller time and a checkpoint race the larger. A stored 0 means that
    // there is no record yet, so a first sprint of 90 s is taken although it is not below 0.
    struct Case {
        RaceFinish finish;
        float stored, expected;
    };
    const std::vector<Case> cases{
        {sprint(1, 90.0f), 0.0f, 90.0f},      {sprint(2, 90.0f), 100.0f, 90.0f}, {sprint(3, 110.0f), 100.0f, 100.0f},
        {sprint(4, 60.0f), 100.0f, 100.0f},   // a lost race never sets a record
        {sprint(4, 60.0f), 0.0f, 0.0f},       {checkpoint(12.0f), 8.0f, 12.0f},  {checkpoint(5.0f), 8.0f, 8.0f},
        {checkpoint(-0.5f), 8.0f, 8.0f},      {checkpoint(-0.5f), 0.0f, 0.0f},   // never negative
        {checkpoint(4.0f), -2.0f, 4.0f},      // an old negative value counts as none
    };
    for (const Case& c : cases) {
        StoredProgress stored;
        stored.bestTime = c.stored;
        EXPECT_FLOAT_EQ(RaceResult::decide(c.finish, level(), stored).after.bestTime, c.expected)
            << c.finish.raceTime << " over " << c.stored;
    }
}

// The rows bear out 20 coins per second of top speed and 50 per second in the air, cut to whole
// coins and then to the reward. So 1 s of each gives 70, 0.99 s gives 19 from 19.8, and 4 s in the
// air gives 200, cut to 100. A negative time counts as 0, and huge ones must reach the cap without
// overflowing.
TEST(RaceResult, BonusIsCutToTheLevelReward) {
    struct Case {
        float topSpeed, air;
        int reward, expected;
    };
    const std::vector<Case> cases{
        {0.0f, 4.0f, 100, 100}, {1.0f, 1.0f, 100, 70}, {0.99f, 0.0f, 100, 19}, {1e30f, 1e30f, 300, 300},
        {3.0f, 3.0f, 0, 0},     {-5.0f, 1.0f, 100, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceResult::bonus(c.topSpeed, c.air, c.reward), c.expected);
    RaceFinish lost = sprint(4);
    lost.airTime = 10.0f;
    EXPECT_EQ(RaceResult::decide(lost, level(), {}).bonus, 0) << "a lost race earns no bonus";
}

TEST(RaceResult, AchievementsAreReportedOnce) {
    RaceFinish first = sprint(1);
    first.levelIndex = 0;
    StoredProgress stored;
    // Two of each are stored, so this win without a crash makes the third first place and the
    // third clean win. Level 0 adds its own achievement, and the four are expected in a fixed
    // order.
    stored.firstPlaces = 2;
    stored.noCrashWins = 2;
    RaceOutcome o = RaceResult::decide(first, level(), stored);
    EXPECT_EQ(o.reports, (std::vector<RaceAchievement>{RaceAchievement::GetSetGo, RaceAchievement::ExpertRider,
                                                       RaceAchievement::StreetChamp, RaceAchievement::RacingChamp}));
    // Feeding the new state back in must silence the same finish, because that state records what
    // has been reported.
    EXPECT_TRUE(RaceResult::decide(first, level(), o.after).reports.empty());

    RaceFinish crashedWin = sprint(2);
    crashedWin.crashedOnce = true;
    EXPECT_EQ(RaceResult::decide(crashedWin, level(), {}).after.noCrashWins, 0);
    EXPECT_TRUE(RaceResult::decide(crashedWin, level(), {}).reports.empty());
    RaceFinish lastAtLevel0 = sprint(4);
    lastAtLevel0.levelIndex = 0;
    EXPECT_EQ(RaceResult::decide(lastAtLevel0, level(), {}).reports,
              std::vector<RaceAchievement>{RaceAchievement::GetSetGo})
        << "GET SET GO comes at any finishing position";
}

// Fault of the text: winning the last level unlocked a level that does not exist.
TEST(RaceResult, TheLastLevelUnlocksNothing) {
    // Indices start at 0, so 9 is the last of ten levels and there is no level 10 to unlock.
    RaceFinish f = sprint(1);
    f.levelIndex = 9;
    f.levelCount = 10;
    EXPECT_FALSE(RaceResult::decide(f, level(), {}).unlockNext);
}

// Fault of the text: after a 4th place the 2nd line was drawn nearer the player's time than
// the 3rd, so the 2nd was listed slower than the 3rd.
TEST(RaceResult, StandingsDrawThreeDifferentNamesInTimeOrder) {
    // A fixed seed makes the drawn names and times the same on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int position = 1; position <= 4; ++position) {
        // Times are drawn at random, so a wrong order might show up only now and then; 50 rounds
        // for each position make that far more likely to be caught.
        for (int round = 0; round < 50; ++round) {
            const auto lines = RaceResult::standings(position, 30.0f, {"Marla", "Dex", "Yuki"}, random);
            ASSERT_EQ(lines.size(), 4u);
            std::set<std::string> names;
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(lines[i].position, static_cast<int>(i) + 1);
                EXPECT_GE(lines[i].time, 0.0f) << "a drawn time below zero shows as 0";
                EXPECT_EQ(lines[i].isPlayer, lines[i].position == position);
                names.insert(lines[i].name);
                if (i > 0) {
                    EXPECT_GE(lines[i].time, lines[i - 1].time) << "position " << position;
                }
            }
            // Three drawn names and the player's make four, so a smaller set means that a name was
            // drawn twice.
            EXPECT_EQ(names.size(), 4u);
        }
    }
    // The list has four lines, so a fifth place has no line for the player and gives an empty
    // list.
    EXPECT_TRUE(RaceResult::standings(5, 30.0f, {"a", "b", "c"}, random).empty());
    EXPECT_EQ(RaceResult::standings(1, 30.0f, {}, random).size(), 4u) << "too few names is no crash";
}

TEST(RaceResult, SaveWritesTheOutcomeAndPaysOnce) {
    Log log;
    auto prefs = PrefsStore::inMemory(log);
    prefs->writeInt("PL_Money", 50);
    prefs->writeInt("LV2_Stars", 1);
    // The old progress is read before anything is saved: the single star stored above rises to
    // two, and the money is added to the 50 coins already there.
    const RaceOutcome o = RaceResult::decide(sprint(2, 88.5f), level(), RaceResult::read(*prefs, 2));
    RaceResult::save(*prefs, 2, o);
    EXPECT_EQ(prefs->readInt("PL_Money"), 50 + 200);
    EXPECT_EQ(prefs->readInt("LV2_Stars"), 2);
    EXPECT_FLOAT_EQ(prefs->readFloat("LV2_BT"), 88.5f);
    // The unlock key carries the index of the next level, so winning level 2 writes to level 3.
    EXPECT_EQ(prefs->readInt("LV3_UL"), 1);
    EXPECT_EQ(prefs->readInt("PL_NO_CRASH"), 1);
    EXPECT_EQ(prefs->readInt("PL_SC"), 1);
}

// A result is one batch: a failure between any two of its keys leaves the file with none of
// them, and the next write that gets through brings all of them.
TEST(RaceResult, AResultReachesTheFileWholeOrNotAtAll) {
    const test::TempFolder folder;
    Log log;
    log.setEcho(false);
    RaceFinish first = sprint(1);
    first.levelIndex = 0;
    size_t keys = 0;  // in the result's batch: coins, stars, time, unlock, counters, flags
    {
        std::filesystem::create_directories(folder.path() / "probe");
        auto opened = PrefsStore::openInFolder(folder.path() / "probe", log);
        // This hook lets every write through and just notes how many keys the batch holds, so the
        // loop below follows the batch if keys are added.
        opened.store->setFaultHook([&](size_t, size_t inTransaction) {
            keys = inTransaction;
            return true;
        });
        RaceResult::save(*opened.store, 0, RaceResult::decide(first, level(), {}));
    }
    // Without this check a count of 0 would leave the loop with a single run that succeeds, and no
    // failure would be tested.
    ASSERT_GE(keys, 7u);
    // Runs 1 to keys fail at that key, and the extra run has a number that no key reaches, so it
    // shows the success case. With 7 keys that makes 8 runs, each in its own folder so that no
    // file is left over from another.
    for (size_t failAt = 1; failAt <= keys + 1; ++failAt) {
        const std::string sub = "fail" + std::to_string(failAt);
        std::filesystem::create_directories(folder.path() / sub);
        {
            // The store lives in its own block and is gone before the folder is opened again, so
            // the checks further down see what is in the file and not what was in memory.
            auto opened = PrefsStore::openInFolder(folder.path() / sub, log);
            PrefsStore& prefs = *opened.store;
            // Returning false makes the write of that key fail.
            prefs.setFaultHook([&](size_t written, size_t) { return written != failAt; });
            const RaceOutcome o = RaceResult::decide(first, level(), RaceResult::read(prefs, 0));
            EXPECT_EQ(RaceResult::save(prefs, 0, o), failAt > keys) << "failing at key " << failAt << " of " << keys;
            // Holds for failed runs too: the values in memory are updated whether or not the file
            // was written.
            EXPECT_EQ(prefs.readInt("PL_Money"), o.total()) << "the game runs on from memory";
        }
        auto reopened = PrefsStore::openInFolder(folder.path() / sub, log);
        const PrefsStore& file = *reopened.store;
        // One flag is compared with keys from different parts of the result, so a file holding
        // some of them and not others fails in either kind of run.
        const bool whole = failAt > keys;
        EXPECT_EQ(file.hasKey("PL_Money"), whole) << "failing at key " << failAt;
        EXPECT_EQ(file.hasKey("LV0_Stars"), whole);
        EXPECT_EQ(file.hasKey("LV1_UL"), whole);
        EXPECT_EQ(file.hasKey("PL_GSG"), whole);
        EXPECT_EQ(file.hasKey("PL_FIRST"), whole);
    }
}

} // namespace

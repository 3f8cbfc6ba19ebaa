// The first-run grant and every later change of several keys are one batch: a process killed
// between the keys (or anywhere else) leaves all of a change or none of it, so a restart
// never loses an acknowledged change and never pays coins twice.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/Log.h"
#include "tests/frontend/RecordRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

struct Killed {
    int acknowledged = 0;  // changes the writer reported written
    bool granted = false;  // it reported the first-run grant done
    std::string problem;
};

// Runs record_writer until its fault hook kills it at `killAt`, or (killAt 0) kills it the
// moment `killAfterAcks` changes are acknowledged, while it is likely inside the next one.
Killed run(const fs::path& folder, long killAt, int killAfterAcks) {
    Killed k;
    test::ChildProcess writer(SKID_RECORD_WRITER, {folder.string(), std::to_string(killAt)});
    if (!writer.started()) {
        k.problem = "cannot start the writer";
        return k;
    }
    while (const std::optional<std::string> line = writer.readLine()) {
        if (*line == "granted") k.granted = true;
        else if (line->rfind("ok ", 0) == 0) ++k.acknowledged;
        else k.problem = "writer said: " + *line;
        if (killAt == 0 && k.acknowledged == killAfterAcks) writer.kill();
    }
    return k;
}

TEST(SavedRecordCrash, FiftyKillsInABatchHeavyRunLoseNothingAndPayNothingTwice) {
    test::TempFolder folder;
    std::mt19937 random(20240611);
    constexpr long kPointsPerRun = 2 + 20 * 3;  // the grant's two keys, twenty batches of three
    std::uniform_int_distribution<long> point(1, kPointsPerRun);
    std::uniform_int_distribution<int> acks(0, 19);
    int saved = 0;  // changes known to be in the record
    for (int r = 0; r < 50; ++r) {
        // The first two runs die inside the grant: after "PL_Money", then after "FIR_TIME".
        const bool byHook = r < 2 || r % 2 == 1;
        const long killAt = r < 2 ? r + 1 : byHook ? point(random) : 0;
        SCOPED_TRACE("run " + std::to_string(r) + (byHook ? ", killed at point " + std::to_string(killAt) : ", killed by the test"));
        const Killed k = run(folder.path(), killAt, acks(random));
        ASSERT_TRUE(k.problem.empty()) << k.problem;

        Log log;
        log.setEcho(false);
        PrefsOpenResult reopened = PrefsStore::openInFolder(folder.path(), log);
        ASSERT_EQ(reopened.status, PrefsOpenStatus::Opened) << reopened.message;
        const PrefsStore& s = *reopened.store;
        EXPECT_EQ(test::RecordRun::check(s), "");
        if (r < 2) {
            EXPECT_EQ(s.readInt(SavedRecord::FirstRunDone), 0) << "a grant cut short is not half saved";
        }
        if (k.granted) {
            EXPECT_EQ(s.readInt(SavedRecord::FirstRunDone), 1) << "an acknowledged grant was lost";
        }
        const int now = s.readInt(test::RecordRun::kRaces) + s.readInt(test::RecordRun::kBuys);
        EXPECT_GE(now, saved + k.acknowledged) << "an acknowledged change was lost";
        // Killed between the keys, the change in hand is not saved; killed at another moment
        // it may have been committed just before.
        EXPECT_LE(now, saved + k.acknowledged + (byHook ? 0 : 1));
        saved = now;
    }
    EXPECT_GT(saved, 50) << "the runs made progress";
}

// A failure (rather than a kill) between the grant's two keys: the file keeps neither, so the
// next start grants the coins once, not on top of a half-saved grant.
TEST(SavedRecordCrash, AFailedGrantIsSavedWholeOnceTheDiskTakesItAgain) {
    test::TempFolder folder;
    Log log;
    log.setEcho(false);
    {
        PrefsOpenResult opened = PrefsStore::openInFolder(folder.path(), log);
        opened.store->setFaultHook([](size_t written, size_t keys) { return !(keys == 2 && written == 1); });
        EXPECT_TRUE(SavedRecord::grantFirstRunCoins(*opened.store));
        EXPECT_EQ(opened.store->readInt(SavedRecord::Money), 200) << "the player sees the coins at once";
        EXPECT_FALSE(opened.store->saving());
    }
    PrefsOpenResult next = PrefsStore::openInFolder(folder.path(), log);
    EXPECT_EQ(next.store->readInt(SavedRecord::Money), 0);
    EXPECT_EQ(next.store->readInt(SavedRecord::FirstRunDone), 0);
    EXPECT_TRUE(SavedRecord::grantFirstRunCoins(*next.store));
    next.store.reset();
    PrefsOpenResult last = PrefsStore::openInFolder(folder.path(), log);
    EXPECT_EQ(last.store->readInt(SavedRecord::Money), 200) << "granted once";
    EXPECT_FALSE(SavedRecord::grantFirstRunCoins(*last.store));
}

// A purchase is one batch too: a failure between the coins and the item keeps neither in the
// file, so a restart finds the coins unspent and the item not owned.
TEST(SavedRecordCrash, APurchaseCutShortLeavesNeitherTheCoinsNorTheItem) {
    test::TempFolder folder;
    Log log;
    log.setEcho(false);
    {
        PrefsOpenResult opened = PrefsStore::openInFolder(folder.path(), log);
        opened.store->writeInt(SavedRecord::Money, 900);
        opened.store->setFaultHook([](size_t written, size_t keys) { return !(keys == 2 && written == 1); });
        EXPECT_TRUE(SavedRecord::buy(*opened.store, 600, "BK_Item", 1));
        EXPECT_EQ(opened.store->readInt(SavedRecord::Money), 300) << "the player sees the purchase at once";
    }
    PrefsOpenResult next = PrefsStore::openInFolder(folder.path(), log);
    EXPECT_EQ(next.store->readInt(SavedRecord::Money), 900);
    EXPECT_EQ(next.store->readInt("BK_Item"), 0);
}

} // namespace
} // namespace skid

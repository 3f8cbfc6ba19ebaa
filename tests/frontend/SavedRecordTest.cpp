/*
 * Exercises the saved-record helpers for level keys, coins, the first-run grant and purchases. The
 * store tests write raw values into an in-memory PrefsStore, call a helper, then read the raw keys
 * back, so a helper working from its own copy of the balance would fail. Some reads use literal
 * key names, which pins the names as stored.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "frontend/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

using namespace skid;
namespace record = skid::SavedRecord;

namespace {

class SavedRecordTest : public testing::Test {
protected:
    Log log;
    // Declared after log because inMemory takes log; members are built in this order and destroyed
    // in reverse, so the log outlives the store.
    std::unique_ptr<PrefsStore> prefs = PrefsStore::inMemory(log);
};

TEST(SavedRecordKeys, LevelKeysJoinPrefixDecimalIndexAndSuffix) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const std::vector<Case> cases{
        {record::levelUnlockKey(0), "LV0_UL"},      {record::levelUnlockKey(10), "LV10_UL"},
        {record::levelStarsKey(0), "LV0_Stars"},    {record::levelStarsKey(10), "LV10_Stars"},
        {record::levelBestTimeKey(0), "LV0_BT"},    {record::levelBestTimeKey(10), "LV10_BT"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(SavedRecordTest, CoinChangeReadsTheStoreNotACopyAndWritesTheSum) {
    EXPECT_EQ(record::changeCoins(*prefs, 150), 150) << "an absent balance is 0";
    prefs->writeInt(record::Money, 1000);  // another writer changed the balance meanwhile
    EXPECT_EQ(record::changeCoins(*prefs, -300), 700);
    EXPECT_EQ(prefs->readInt("PL_Money"), 700);

    // INT_MAX - 5 plus 10000 does not fit an int, so the sum has to be clamped before it is
    // stored.
    prefs->writeInt(record::Money, INT_MAX - 5);
    EXPECT_EQ(record::changeCoins(*prefs, 10000), INT_MAX) << "saturates rather than wrapping negative";
}

TEST_F(SavedRecordTest, FirstRunGrantsTwoHundredCoinsOnceUntilTheRecordIsEmptied) {
    EXPECT_EQ(prefs->readInt(record::Money), 0);
    EXPECT_TRUE(record::grantFirstRunCoins(*prefs));
    EXPECT_EQ(prefs->readInt(record::Money), 200);
    EXPECT_EQ(prefs->readInt("FIR_TIME"), 1);

    record::changeCoins(*prefs, -50);
    EXPECT_FALSE(record::grantFirstRunCoins(*prefs));
    EXPECT_EQ(prefs->readInt(record::Money), 150);

    prefs->deleteAll();
    EXPECT_TRUE(record::grantFirstRunCoins(*prefs));
    EXPECT_EQ(prefs->readInt(record::Money), 200);
}

TEST_F(SavedRecordTest, FirstRunAddsToCoinsAlreadyThereAndAnyNonZeroFlagCountsAsDone) {
    prefs->writeInt(record::Money, 40);
    EXPECT_TRUE(record::grantFirstRunCoins(*prefs));
    EXPECT_EQ(prefs->readInt(record::Money), 240);

    prefs->deleteAll();
    // The grant itself writes 1, so 2 shows that the test is for non-zero, not for equality with
    // 1.
    prefs->writeInt(record::FirstRunDone, 2);
    EXPECT_FALSE(record::grantFirstRunCoins(*prefs));
    EXPECT_EQ(prefs->readInt(record::Money), 0);
}

} // namespace

TEST_F(SavedRecordTest, APurchaseReadsTheStoredBalanceAndIsRefusedWhenShort) {
    struct Case {
        int balance;
        int price;
        bool paid;
        int left;
    };
    // An exact price leaves 0, one coin short is refused, and a price of 0 succeeds. A negative
    // price must be refused, or 800 - (-5) would pay the buyer 5 coins.
    const Case cases[] = {{500, 500, true, 0}, {499, 500, false, 499}, {800, 0, true, 800}, {800, -5, false, 800}};
    for (const Case& c : cases) {
        prefs->writeInt(record::Money, c.balance);
        // Cleared for each case, since the 1 written by the first purchase would otherwise make
        // the refused second one look paid.
        prefs->writeInt("BK_Item", 0);
        EXPECT_EQ(record::buy(*prefs, c.price, "BK_Item", 1), c.paid) << c.balance << " for " << c.price;
        EXPECT_EQ(prefs->readInt(record::Money), c.left);
        EXPECT_EQ(prefs->readInt("BK_Item"), c.paid ? 1 : 0);
    }
}

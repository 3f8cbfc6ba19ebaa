/*
 * Checks what a preferences store promises its callers: values come back with their kind, absent
 * keys read as zero or empty text, non-finite floats are refused, and a batch lands whole or not
 * at all. The parameterised tests run one body against a memory store and a file store, so a
 * difference between the two shows as one failing variant. The tests after them cover closing and
 * reopening a file, reading a value as another kind, and choosing the data folder from three
 * sources.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempFolder.h"

using namespace skid;
using skid::test::TempFolder;

namespace {

// Keys are designer data; this one would break a statement built by pasting text.
constexpr const char* kHostileKey = "it's\"; DROP TABLE prefs; --";

// Lines of other levels are left out, so a test that expects 0 still lets the store log ordinary
// messages.
int errorLines(const Log& log) {
    int n = 0;
    for (const LogLine& line : log.lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

// Every behaviour runs on both kinds of store: the file store must act exactly as memory.
class EitherStore : public testing::TestWithParam<bool> {
protected:
    // Capture starts before the store is made, so whatever opening logs is counted too.
    void SetUp() override {
        log.setEcho(false);
        log.startCapture();
        store = GetParam() ? PrefsStore::openInFolder(folder.path(), log).store : PrefsStore::inMemory(log);
    }
    // Members are destroyed in reverse order, so the store goes first, while the folder it writes
    // in and the log it was given still exist. Keep it declared last.
    Log log;
    TempFolder folder;
    std::unique_ptr<PrefsStore> store;
};

TEST_P(EitherStore, RoundTripsEachKindAndReadsAbsentKeysAsEmpty) {
    EXPECT_TRUE(store->writeInt("coins", 42));
    EXPECT_TRUE(store->writeInt("debt", -7));
    EXPECT_TRUE(store->writeFloat("time", 2.5f));
    // The literal is split because a hex escape takes every hex digit that follows it, and the "e"
    // of "er" is one.
    EXPECT_TRUE(store->writeText("name", "Ri\xC3\xB0" "er"));
    EXPECT_TRUE(store->writeText("blank", ""));
    EXPECT_TRUE(store->writeInt(kHostileKey, 9));
    EXPECT_TRUE(store->writeInt("", 5));

    EXPECT_EQ(store->readInt("coins"), 42);
    EXPECT_EQ(store->readInt("debt"), -7);
    EXPECT_EQ(store->readFloat("time"), 2.5f);
    EXPECT_EQ(store->readText("name"), "Ri\xC3\xB0" "er");
    EXPECT_EQ(store->readInt(kHostileKey), 9);
    EXPECT_EQ(store->readInt(""), 5);
    EXPECT_TRUE(store->hasKey("blank")) << "an empty text is still a stored value";

    EXPECT_EQ(store->readInt("never"), 0);
    EXPECT_EQ(store->readFloat("never"), 0.0f);
    EXPECT_EQ(store->readText("never"), "");
    EXPECT_FALSE(store->hasKey("never"));
    EXPECT_FALSE(store->hasKey("Coins")) << "keys are case-sensitive";

    // A key takes the kind of its latest write.
    EXPECT_TRUE(store->writeText("coins", "many"));
    EXPECT_EQ(store->readText("coins"), "many");
    // Reading absent keys and changing the kind of a key are normal use and must not log errors.
    EXPECT_EQ(errorLines(log), 0);
}

TEST_P(EitherStore, DeleteAllEmptiesTheStoreAndWritesWorkAfterwards) {
    // One value of each kind, so that a clear which misses one kind is caught.
    store->writeInt("a", 1);
    store->writeFloat("b", 1.5f);
    store->writeText("c", "x");
    EXPECT_TRUE(store->deleteAll());
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->hasKey(key)) << key;
    EXPECT_EQ(store->readInt("a"), 0);
    EXPECT_EQ(store->size(), 0u);

    EXPECT_TRUE(store->writeInt("a", 3));
    EXPECT_EQ(store->readInt("a"), 3);
}

TEST_P(EitherStore, NonFiniteFloatsAreRejectedAndLoggedOncePerKey) {
    store->writeFloat("air", 1.5f);
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad) EXPECT_FALSE(store->writeFloat("air", value)) << value;
    // A refused write leaves the earlier value in place rather than zeroing it.
    EXPECT_EQ(store->readFloat("air"), 1.5f);
    // Three values were refused but one line is expected, because the message is held back per
    // key, not per value.
    EXPECT_EQ(log.count("Prefs: ignored a non-finite value for key \"air\""), 1);
}

// A batch reads its own writes over the store's values, lands whole, and is refused whole
// when one value cannot be stored.
TEST_P(EitherStore, BatchReadsItsOwnWritesAndLandsWhole) {
    store->writeInt("coins", 100);
    PrefsBatch batch(*store);
    // Nothing is in the batch yet, so this read falls through to the store's 100 and the batch
    // holds 150. The next line reads that 150 and makes it 175.
    batch.writeInt("coins", batch.readInt("coins") + 50);
    batch.writeInt("coins", batch.readInt("coins") + 25);  // a second change builds on the first
    batch.writeFloat("time", 61.5f);
    batch.writeText("bike", "sport");
    EXPECT_EQ(store->readInt("coins"), 100) << "nothing changes before the batch is written";
    // Four writes were made, but the two to "coins" fold into one entry.
    ASSERT_EQ(batch.changes().size(), 3u) << "one entry per key";
    EXPECT_TRUE(store->write(batch));
    EXPECT_EQ(store->readInt("coins"), 175);
    EXPECT_EQ(store->readFloat("time"), 61.5f);
    EXPECT_EQ(store->readText("bike"), "sport");

    PrefsBatch spoiled(*store);
    // The good change comes before the bad one on purpose: a store that applied changes one by one
    // would already have set "coins" to 0 when it met the NaN.
    spoiled.writeInt("coins", 0);
    spoiled.writeFloat("time", std::nanf(""));
    EXPECT_FALSE(store->write(spoiled));
    EXPECT_EQ(store->readInt("coins"), 175) << "none of a refused batch is taken";
    EXPECT_EQ(store->readFloat("time"), 61.5f);
}

// The name generator makes the parameter readable in test output, so a failure ends in "File" or
// "Memory" instead of an index.
INSTANTIATE_TEST_SUITE_P(Prefs, EitherStore, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "File" : "Memory"; });

TEST(PrefsStoreFile, ReopenedFileHoldsTheLatestValueOfEveryKeyWithItsKind) {
    TempFolder folder;
    Log log;
    log.setEcho(false);
    {
        // The inner scope destroys the first store before the second is opened, so the values
        // checked below can only have come from the file.
        PrefsOpenResult first = PrefsStore::openInFolder(folder.path(), log);
        ASSERT_EQ(first.status, PrefsOpenStatus::Opened) << first.message;
        PrefsStore& s = *first.store;
        // Written and cleared before the rest, so the key would turn up after reopening if the
        // clear had reached memory alone.
        s.writeInt("gone", 1);
        s.deleteAll();
        s.writeInt("coins", 10);
        s.writeInt("coins", 250);
        s.writeFloat("LV3_BT", 61.25f);
        // Too small for text with six fixed decimals, which would bring it back as 0.
        s.writeFloat("tiny", 1e-7f);
        s.writeText("label", std::string(5000, 'z'));
        s.writeInt(kHostileKey, -1);
    }
    PrefsOpenResult again = PrefsStore::openInFolder(folder.path(), log);
    ASSERT_EQ(again.status, PrefsOpenStatus::Opened) << again.message;
    const PrefsStore& s = *again.store;
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.readInt("coins"), 250);
    EXPECT_EQ(s.readFloat("LV3_BT"), 61.25f);
    EXPECT_EQ(s.readFloat("tiny"), 1e-7f);
    EXPECT_EQ(s.readText("label"), std::string(5000, 'z'));
    EXPECT_EQ(s.readInt(kHostileKey), -1);
    // The kind survived: a float read as text keeps its fraction, an int has none.
    EXPECT_EQ(s.readText("LV3_BT"), "61.25");
    EXPECT_EQ(s.readText("coins"), "250");
    // Five keys remain: "coins" was written twice but counts once, and "gone" was cleared.
    EXPECT_EQ(s.size(), 5u);
}

TEST(PrefsStoreConversions, ReadingAnotherKindConvertsNumerically) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*write)(PrefsStore&);
        int asInt;
        float asFloat;
        const char* asText;
    };
    // Each row writes one value under "k" and reads it back as all three kinds. Floats lose their
    // fraction towards zero, so -2.75 reads as -2, and 3e9 is above the largest int, so it clamps.
    // Text must be a number from end to end: "12 coins" reads as 0, not 12.
    const std::vector<Case> cases{
        {"int", [](PrefsStore& s) { s.writeInt("k", 7); }, 7, 7.0f, "7"},
        {"negative int", [](PrefsStore& s) { s.writeInt("k", -3); }, -3, -3.0f, "-3"},
        {"float truncates", [](PrefsStore& s) { s.writeFloat("k", 2.75f); }, 2, 2.75f, "2.75"},
        {"negative float truncates to zero", [](PrefsStore& s) { s.writeFloat("k", -2.75f); }, -2, -2.75f, "-2.75"},
        {"float beyond int clamps", [](PrefsStore& s) { s.writeFloat("k", 3e9f); }, INT_MAX, 3e9f, "3e+09"},
        {"float in shortest form", [](PrefsStore& s) { s.writeFloat("k", 0.1f); }, 0, 0.1f, "0.1"},
        {"integer text", [](PrefsStore& s) { s.writeText("k", "12"); }, 12, 12.0f, "12"},
        {"decimal text", [](PrefsStore& s) { s.writeText("k", "-3.5"); }, -3, -3.5f, "-3.5"},
        {"text with a plus", [](PrefsStore& s) { s.writeText("k", "+4"); }, 4, 4.0f, "+4"},
        {"number then words", [](PrefsStore& s) { s.writeText("k", "12 coins"); }, 0, 0.0f, "12 coins"},
        {"nan as text", [](PrefsStore& s) { s.writeText("k", "nan"); }, 0, 0.0f, "nan"},
    };
    Log log;
    for (const Case& c : cases) {
        // A new store for each row keeps a value of the previous row from answering for this one.
        auto store = PrefsStore::inMemory(log);
        c.write(*store);
        EXPECT_EQ(store->readInt("k"), c.asInt) << c.what;
        EXPECT_EQ(store->readFloat("k"), c.asFloat) << c.what;
        EXPECT_EQ(store->readText("k"), c.asText) << c.what;
    }
}

TEST(PrefsDataFolder, PicksTheFlagThenXdgThenHomeAndCreatesTheFolder) {
    TempFolder tmp;
    const std::string root = tmp.path().string();
    struct Case {
        const char* what;
        DataFolderSources sources;
        std::string expected;  // empty: no folder can be chosen
    };
    // The sources are given in the order flag, XDG, home. The flag's folder is used as it stands,
    // while the XDG folder gets "skidline" added and the home folder gets ".local/share/skidline".
    const std::vector<Case> cases{
        {"flag wins", {root + "/flag", root + "/xdg", root + "/home"}, root + "/flag"},
        {"xdg", {"", root + "/xdg", root + "/home"}, root + "/xdg/skidline"},
        {"relative xdg is ignored", {"", "rel/xdg", root + "/home"}, root + "/home/.local/share/skidline"},
        {"home", {"", "", root + "/home"}, root + "/home/.local/share/skidline"},
        {"nothing set", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        const LoadResult<std::filesystem::path> r = resolveDataFolder(c.sources);
        if (c.expected.empty()) {
            EXPECT_FALSE(r.ok()) << c.what;
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message();
        EXPECT_EQ(r.value(), std::filesystem::path(c.expected)) << c.what;
        // Only the root exists beforehand, so resolving has to create the missing parents as well.
        EXPECT_TRUE(std::filesystem::is_directory(r.value())) << c.what;
    }

    // A regular file stands where a parent folder is needed, so creation fails whoever runs the
    // test. The error must name the folder that was asked for, not the file in its way.
    skid::test::writeBytes(tmp / "file", "x");
    const LoadResult<std::filesystem::path> blocked = resolveDataFolder({(tmp / "file" / "sub").string(), "", ""});
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().file, (tmp / "file" / "sub").string()) << blocked.error().message();
}

} // namespace

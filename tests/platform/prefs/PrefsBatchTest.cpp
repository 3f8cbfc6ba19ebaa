// A batch reaches the file all together or not at all: a failure between its keys (the fault
// hook inside the store stands in for a disk that fails there) leaves none of them in the
// file, and once a later write gets through the file holds all of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

int reopenedInt(const fs::path& folder, const char* key) {
    Log quiet;
    quiet.setEcho(false);
    PrefsOpenResult again = PrefsStore::openInFolder(folder, quiet);
    EXPECT_EQ(again.status, PrefsOpenStatus::Opened) << again.message;
    return again.store->readInt(key);
}

TEST(PrefsBatch, AFailureBetweenKeysLeavesNoneInTheFileAndAllOnceItCatchesUp) {
    // After key 1 and after key 2 of the three, and after the last one before the commit.
    for (size_t failAfter = 1; failAfter <= 3; ++failAfter) {
        SCOPED_TRACE("fails after key " + std::to_string(failAfter));
        test::TempFolder folder;
        Log log;
        log.setEcho(false);
        PrefsOpenResult opened = PrefsStore::openInFolder(folder.path(), log);
        PrefsStore& store = *opened.store;
        ASSERT_TRUE(store.writeInt("coins", 500));

        bool armed = true;
        store.setFaultHook([&](size_t written, size_t total) {
            if (!armed || total != 3 || written != failAfter) return true;
            armed = false;
            return false;
        });
        PrefsBatch purchase(store);
        purchase.writeInt("coins", purchase.readInt("coins") - 300);
        purchase.writeInt("bike2_owned", 1);
        purchase.writeInt("purchases", 1);
        EXPECT_FALSE(store.write(purchase));
        EXPECT_EQ(store.readInt("coins"), 200) << "the game runs on from memory";
        EXPECT_EQ(store.readInt("bike2_owned"), 1);
        EXPECT_EQ(reopenedInt(folder.path(), "coins"), 500) << "none of the batch is in the file";
        EXPECT_EQ(reopenedInt(folder.path(), "bike2_owned"), 0);

        EXPECT_TRUE(store.writeInt("music", 1));
        EXPECT_TRUE(store.saving());
        EXPECT_EQ(reopenedInt(folder.path(), "coins"), 200) << "the file caught up with all of it";
        EXPECT_EQ(reopenedInt(folder.path(), "bike2_owned"), 1);
        EXPECT_EQ(reopenedInt(folder.path(), "purchases"), 1);
    }
}

} // namespace
} // namespace skid

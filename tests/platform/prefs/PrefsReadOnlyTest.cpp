// The record file read-only for a while (a backup tool, a user's chmod): the game runs on
// from memory, and once the file is writable again saving resumes, at the next write of the
// same run and in the next run. SQLite leaves its -shm index read-only beside the file after
// such an episode; before, that kept saving broken for good.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

void setMode(const fs::path& file, mode_t mode) { ::chmod(file.c_str(), mode); }

// "" when `got` is `expected`, else what was wrong.
std::string expect(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

class PrefsReadOnly : public testing::Test {
protected:
    PrefsReadOnly() { log.setEcho(false); }
    PrefsOpenResult open() { return PrefsStore::open(file, log); }
    // The store with 100 coins saved, then its file made read-only.
    void startReadOnly() {
        open().store->writeInt("coins", 100);
        setMode(file, 0444);
    }
    std::string reopenedCoins(int expected) {
        PrefsOpenResult again = open();
        return expect(again.status == PrefsOpenStatus::Opened, "reopening: " + again.message) +
               expect(again.store->readInt("coins") == expected,
                      "the file holds " + std::to_string(again.store->readInt("coins")) + " coins, not " +
                          std::to_string(expected));
    }

    Log log;
    test::TempFolder folder;
    fs::path file = folder / PrefsStore::fileName;
};

TEST_F(PrefsReadOnly, SavingResumesAtTheNextWriteOnceTheFileIsWritable) {
    const std::string problems = test::asOrdinaryUser(folder.path(), [&] {
        startReadOnly();
        PrefsOpenResult opened = open();
        PrefsStore& s = *opened.store;
        std::string p = expect(opened.status == PrefsOpenStatus::MemoryOnly, "a read-only file opened as " + opened.message);
        p += expect(s.readInt("coins") == 100, "the saved coins are still read");
        p += expect(!s.writeInt("coins", 200) && !s.saving(), "a write to a read-only file reported saved");
        p += expect(s.readInt("coins") == 200, "the game runs on from memory");
        setMode(file, 0644);
        p += expect(s.writeInt("coins", 300) && s.saving(), "saving did not resume at the next write");
        return p + reopenedCoins(300);
    });
    EXPECT_EQ(problems, "");
}

TEST_F(PrefsReadOnly, SavingResumesInTheNextRunOnceTheFileIsWritable) {
    const std::string problems = test::asOrdinaryUser(folder.path(), [&] {
        startReadOnly();
        open().store->writeInt("coins", 200);  // the read-only run
        setMode(file, 0644);
        PrefsOpenResult next = open();
        std::string p = expect(next.status == PrefsOpenStatus::Opened, "the next run opened as " + next.message);
        p += expect(next.store->readInt("coins") == 100, "what the file held is read");
        p += expect(next.store->writeInt("coins", 300) && next.store->saving(), "the next run cannot save");
        return p + reopenedCoins(300);
    });
    EXPECT_EQ(problems, "");
}

} // namespace
} // namespace skid

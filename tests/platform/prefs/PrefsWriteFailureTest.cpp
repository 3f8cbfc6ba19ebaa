/*
 * Breaks the place where a preferences file lives and checks that the store goes on from memory,
 * logs the trouble once and brings the file up to date when it can. The failures are real ones: a
 * file size limit of zero, a deleted file or folder, a directory in the file's place and a
 * read-only folder. The fixture holds the log, the folder and the path that the tests share. After
 * a recovery, a second store opened on the same path shows what reached the disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

using namespace skid;
using skid::test::TempFolder;
using skid::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Looks for the path in the text, so errors about anything else do not disturb the count.
int errorsNaming(const Log& log, const fs::path& file) {
    int n = 0;
    for (const LogLine& line : log.lines())
        n += line.level == LogLevel::Error && line.text.find(file.string()) != std::string::npos;
    return n;
}

class PrefsWriteFailure : public testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        log.startCapture();
    }
    PrefsOpenResult open() { return PrefsStore::open(file, log); }
    // Uses a log of its own so that this second opening adds nothing to the counts a test takes
    // from the fixture's log. A failed ASSERT leaves only this helper, not the calling test. An
    // absent key reads as 0, so an expected 0 also covers a key that is gone.
    void expectReopenedHolds(std::initializer_list<std::pair<const char*, int>> values) {
        Log quiet;
        quiet.setEcho(false);
        PrefsOpenResult again = PrefsStore::open(file, quiet);
        ASSERT_EQ(again.status, PrefsOpenStatus::Opened) << again.message;
        for (const auto& [key, value] : values) EXPECT_EQ(again.store->readInt(key), value) << key;
    }

    Log log;
    TempFolder folder;
    // Built from the folder, so it must stay declared after it.
    fs::path file = folder / PrefsStore::fileName;
};

// Makes every write to a regular file fail as a full disk does, even for root.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal must be ignored before the limit drops: by default SIGXFSZ ends the process,
        // while ignored it lets the write fail with an error the store can handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit zero = saved_;
        // Only the soft limit goes to zero. The hard limit keeps its saved value, so the
        // destructor may raise the soft one again without special rights.
        zero.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &zero);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // Undone in reverse order, so the signal stays ignored for as long as the limit is in
        // force.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(PrefsWriteFailure, FullDiskKeepsValuesInMemoryLogsOnceAndCatchesUpLater) {
    PrefsOpenResult opened = open();
    ASSERT_EQ(opened.status, PrefsOpenStatus::Opened);
    PrefsStore& s = *opened.store;
    ASSERT_TRUE(s.writeInt("a", 1));
    bool wroteB = true;
    bool wroteC = true;
    {
        // The limit covers the whole process, including test output redirected to a file, so
        // results are kept in variables and checked after this scope.
        FileSizeLimit full;
        wroteB = s.writeInt("b", 2);
        wroteC = s.writeInt("c", 3);
    }
    EXPECT_FALSE(wroteB);
    EXPECT_FALSE(wroteC);
    EXPECT_FALSE(s.saving());
    EXPECT_EQ(s.readInt("b"), 2);
    EXPECT_EQ(s.readInt("c"), 3);
    EXPECT_EQ(errorsNaming(log, file), 1) << "one line per failure episode, not per write";

    // The first write after the limit is lifted also saves "b" and "c", which until now were held
    // only in memory.
    EXPECT_TRUE(s.writeInt("d", 4));
    EXPECT_TRUE(s.saving());
    EXPECT_TRUE(log.contains("Prefs: saving to \"" + file.string() + "\" again"));
    expectReopenedHolds({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
}

TEST_F(PrefsWriteFailure, StoreOpenedWhileFullServesSavedValuesAndKeepsALaterDeleteAll) {
    // The store is a temporary, destroyed at the end of this statement, so the file is closed
    // before the limit is set.
    open().store->writeInt("old", 1);
    PrefsOpenResult opened;
    int oldOnOpen = 0;
    bool cleared = true;
    {
        FileSizeLimit full;
        opened = open();
        oldOnOpen = opened.store->readInt("old");
        cleared = opened.store->deleteAll();
    }
    EXPECT_EQ(opened.status, PrefsOpenStatus::MemoryOnly) << opened.message;
    EXPECT_EQ(oldOnOpen, 1) << "what the file holds is still read";
    EXPECT_FALSE(cleared);
    EXPECT_FALSE(opened.store->hasKey("old"));

    // The file still holds "old"; catching up must not bring it back.
    EXPECT_TRUE(opened.store->writeInt("new", 2));
    EXPECT_FALSE(opened.store->hasKey("old"));
    // The 0 for "old" is what an absent key reads as.
    expectReopenedHolds({{"old", 0}, {"new", 2}});
}

TEST_F(PrefsWriteFailure, RemovedFileIsWrittenAgainFromMemory) {
    PrefsOpenResult opened = open();
    PrefsStore& s = *opened.store;
    s.writeInt("a", 1);
    // The database may have "-wal" and "-shm" files beside it; removing one that does not exist is
    // not an error. The open store can still write to its deleted file, so a plain write would
    // seem to work and yet be lost.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);

    EXPECT_TRUE(s.writeInt("b", 2));
    EXPECT_EQ(log.count("Prefs: \"" + file.string() +
                        "\" was removed or replaced; wrote the values kept in memory to it"),
              1);
    // Closes the store first, so the check sees the file as it is left after closing.
    opened.store.reset();
    expectReopenedHolds({{"a", 1}, {"b", 2}});
}

TEST_F(PrefsWriteFailure, RemovedFolderKeepsTheGameRunningUntilItIsBack) {
    PrefsOpenResult opened = open();
    PrefsStore& s = *opened.store;
    s.writeInt("a", 1);
    fs::remove_all(folder.path());

    EXPECT_FALSE(s.writeInt("b", 2));
    EXPECT_FALSE(s.writeFloat("c", 3.0f));
    EXPECT_EQ(s.readInt("a"), 1);
    EXPECT_EQ(s.readInt("b"), 2);
    EXPECT_EQ(s.readFloat("c"), 3.0f);
    EXPECT_EQ(errorsNaming(log, file), 1);

    // The folder comes back empty, so "a", which had been on disk, must be written again from
    // memory along with "b" and "c".
    fs::create_directory(folder.path());
    EXPECT_TRUE(s.writeInt("d", 4));
    opened.store.reset();
    expectReopenedHolds({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
}

// A path that cannot hold a file stands in for a folder we may not write to, which root
// (as these tests often run) writes to regardless of its mode.
TEST_F(PrefsWriteFailure, UnusablePathOpensInMemoryAndLeavesThePathAlone) {
    fs::create_directory(file);
    writeBytes(file / "keep", "mine");
    PrefsOpenResult opened = open();
    EXPECT_EQ(opened.status, PrefsOpenStatus::MemoryOnly);
    EXPECT_NE(opened.message.find(file.string()), std::string::npos) << opened.message;
    PrefsStore& s = *opened.store;
    // Writes 10, 11 and 12; each reports that it was not saved, yet the last one is what the store
    // serves.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.writeInt("coins", 10 + i));
    EXPECT_EQ(s.readInt("coins"), 12);
    EXPECT_EQ(errorsNaming(log, file), 1);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(skid::test::readBytes(file / "keep"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "nothing was moved aside or created beside it";
}

TEST_F(PrefsWriteFailure, ReadOnlyFolderStillServesTheSavedValues) {
    open().store->writeInt("coins", 500);
    // Problems are collected as text and returned, so the single check can be made outside the
    // call and shows them together.
    const std::string problems = skid::test::asOrdinaryUser(folder.path(), [&] {
        // Without write permission the saved file can still be found and read, but nothing can be
        // created beside it.
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        Log quiet;
        quiet.setEcho(false);
        quiet.startCapture();
        PrefsOpenResult opened = PrefsStore::open(file, quiet);
        PrefsStore& s = *opened.store;
        std::string p;
        if (opened.status != PrefsOpenStatus::MemoryOnly) p += "opened as " + opened.message + "; ";
        if (s.readInt("coins") != 500) p += "the saved coins are not read; ";
        if (s.writeInt("coins", 600)) p += "a write to a read-only folder reported saved; ";
        if (s.readInt("coins") != 600) p += "the game does not run on from memory; ";
        if (errorsNaming(quiet, file) != 1) p += std::to_string(errorsNaming(quiet, file)) + " error lines, not 1; ";
        return p;
    });
    EXPECT_EQ(problems, "");
}

} // namespace

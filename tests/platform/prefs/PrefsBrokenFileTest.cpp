/*
 * Puts damaged or foreign files where the store expects its own and checks that opening moves them
 * aside byte for byte, logs it and starts an empty store that can save. Helpers build the bad
 * files and open the store with its log captured; each test then compares the moved copy with the
 * bytes it put there.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempFolder.h"

using namespace skid;
using skid::test::readBytes;
using skid::test::TempFolder;
using skid::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Creates the file if it is missing, as sqlite3_open does. It returns void because ASSERT_EQ needs
// that, and a failed ASSERT_EQ leaves only this helper, not the calling test.
void sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store of several pages, closed cleanly so that everything is in the main file.
void fillStore(const fs::path& file) {
    // Declared before the store so that it is destroyed after it.
    Log log;
    auto opened = PrefsStore::open(file, log);
    for (int i = 0; i < 300; ++i) opened.store->writeText("key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

int linesNaming(const Log& log, const fs::path& a, const fs::path& b) {
    int n = 0;
    // Each comparison adds 0 or 1, so a line counts once, and only if both paths occur in it.
    for (const LogLine& line : log.lines())
        n += line.text.find(a.string()) != std::string::npos && line.text.find(b.string()) != std::string::npos;
    return n;
}

struct Opened {
    Log log;  // outlives the store that writes to it
    PrefsOpenResult result;
};

// Opens the store with the log captured from the start.
std::unique_ptr<Opened> openCaptured(const fs::path& file) {
    // On the heap, so the log keeps its address while the store that writes to it is handed to the
    // caller.
    auto o = std::make_unique<Opened>();
    o->log.setEcho(false);
    // Has to come before open(), which is where the line about the moved file is logged.
    o->log.startCapture();
    o->result = PrefsStore::open(file, o->log);
    return o;
}

TEST(PrefsBrokenFile, IsMovedAsideUntouchedWithOneLogLineAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
    };
    const std::vector<Case> cases{
        {"garbage", [](const fs::path& f) {
             // The phrase is 32 bytes long, so the loop stops after 157 copies, at 5024 bytes.
             std::string junk;
             while (junk.size() < 5000) junk += "these bytes are not a database; ";
             writeBytes(f, junk);
         }},
        {"store truncated to half", [](const fs::path& f) {
             fillStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"store truncated inside its header", [](const fs::path& f) {
             // SQLite's file header takes 100 bytes, so 60 leaves not even that whole.
             fillStore(f);
             fs::resize_file(f, 60);
         }},
        {"another program's database", [](const fs::path& f) {
             sql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3);");
         }},
        {"our store with a changed table", [](const fs::path& f) {
             fillStore(f);
             // The file stays a valid SQLite database; only the column name tells it from a real
             // store.
             sql(f, "ALTER TABLE prefs RENAME COLUMN value TO v;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder / PrefsStore::fileName;
        c.make(file);
        // Read before the store is opened, since opening moves the file away.
        const std::string original = readBytes(file);
        // Catches a case whose setup wrote nothing: SQLite takes an empty file for a new database,
        // not a broken one.
        ASSERT_FALSE(original.empty());

        {
            // The inner block closes this store before the file is opened again below, so the 200
            // read there comes from disk.
            auto o = openCaptured(file);
            ASSERT_EQ(o->result.status, PrefsOpenStatus::ReplacedBroken) << o->result.message;
            const fs::path aside = o->result.movedAside;
            EXPECT_EQ(aside.parent_path(), folder.path());
            // rfind with position 0 can match only at the start, so this is a prefix check; the
            // rest of the name is left open.
            EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite3.broken-", 0), 0u) << aside;
            EXPECT_EQ(readBytes(aside), original);
            EXPECT_EQ(linesNaming(o->log, file, aside), 1);

            PrefsStore& fresh = *o->result.store;
            EXPECT_EQ(fresh.size(), 0u);
            EXPECT_TRUE(fresh.writeInt("PL_Money", 200));
        }
        auto again = openCaptured(file);
        EXPECT_EQ(again->result.status, PrefsOpenStatus::Opened) << again->result.message;
        EXPECT_EQ(again->result.store->readInt("PL_Money"), 200);
    }
}

TEST(PrefsBrokenFile, TwoBrokenFilesInTheSameSecondKeepTheirOwnCopies) {
    TempFolder folder;
    const fs::path file = folder / PrefsStore::fileName;
    std::vector<fs::path> asides;
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        // The repeated first letter (f, s or t) makes the three contents differ, so a copy that
        // overwrote another would show. From the second pass on, this replaces the fresh store
        // left by the pass before, already closed because o ends with each pass.
        writeBytes(file, std::string(2000, junk[0]) + junk);
        auto o = openCaptured(file);
        ASSERT_EQ(o->result.status, PrefsOpenStatus::ReplacedBroken);
        asides.push_back(o->result.movedAside);
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    // These checks also cover the first and third paths, not compared above: one shared file
    // couldn't hold both contents.
    EXPECT_EQ(readBytes(asides[0]), std::string(2000, 'f') + "first junk");
    EXPECT_EQ(readBytes(asides[1]), std::string(2000, 's') + "second junk");
    EXPECT_EQ(readBytes(asides[2]), std::string(2000, 't') + "third junk");
}

} // namespace

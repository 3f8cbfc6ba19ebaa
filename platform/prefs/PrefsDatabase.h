#pragma once
// The SQLite file behind a PrefsStore: one table of (key, kind, value) rows.
//
// Durability: WAL journal with synchronous=FULL, and every change is one transaction that
// has reached the disk when the call returns, so a killed process (or a power cut) loses
// no change that was reported done. All SQL is fixed text with bound parameters: keys are
// designer data and are never spliced into a statement.
//
// Opening tells apart two failures because they are handled in opposite ways:
//  - NotAStore: the file is there and readable but is not ours (garbage, truncated,
//    another schema). It is safe to move it aside and start afresh;
//  - Unavailable: the file could not be reached (permissions, missing folder, full disk,
//    locked). It may hold good values, so it is left exactly as it is.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace skid {

enum class PrefsDbFailure { None, NotAStore, Unavailable };

class PrefsDatabase;

struct PrefsDbOpen {
    std::unique_ptr<PrefsDatabase> db;  // null unless failure == None
    PrefsMap values;                    // everything the file held
    PrefsDbFailure failure = PrefsDbFailure::None;
    std::string reason;                 // why, when db is null
};

struct PrefsMoveAside {
    std::filesystem::path movedTo;      // empty when the move failed
    std::string error;
};

class PrefsDatabase {
public:
    // Opens the file for reading and writing, creating it (not its folder) when absent.
    static PrefsDbOpen open(const std::filesystem::path& file);
    // Best effort for a file that cannot be opened for writing: whatever can still be read.
    static PrefsMap readSnapshot(const std::filesystem::path& file);
    // Renames the file (and its WAL) to "<name>.broken-<UTC time>", never replacing anything.
    static PrefsMoveAside moveAside(const std::filesystem::path& file);

    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;
    ~PrefsDatabase();

    // Each returns an empty text on success, else SQLite's reason.
    std::string put(std::string_view key, const PrefsValue& value);
    std::string clear();
    // Makes the file hold exactly these values, in one transaction.
    std::string replaceAll(const PrefsMap& values);

    const std::filesystem::path& file() const { return file_; }
    // False once the file we opened is no longer the one at our path (deleted or replaced):
    // writes would then land in a file nobody will read.
    bool stillAtPath() const;

private:
    struct FileId {
        unsigned long long device = 0;
        unsigned long long inode = 0;
    };

    PrefsDatabase(sqlite3* db, std::filesystem::path file);
    std::string prepareStatements();
    std::string bindAndStep(sqlite3_stmt* statement, std::string_view key, const PrefsValue& value);
    std::string stepOnce(sqlite3_stmt* statement);
    std::string exec(const char* sql);
    std::string lastError() const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    FileId id_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace skid

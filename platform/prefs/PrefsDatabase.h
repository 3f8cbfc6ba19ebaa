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
//  - Unavailable: the file could not be reached (permissions, a read-only file, missing
//    folder, full disk, locked). It may hold good values, so it is left exactly as it is.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace skid {

enum class PrefsDbFailure { None, NotAStore, Unavailable };

// For tests of crash and failure safety: called inside each transaction that writes keys,
// after each key (keysWritten = 1 ... keysInTransaction, the last one just before the commit).
// Returning false fails the transaction there, as a full disk would; a hook that kills the
// process shows what a crash at that point leaves in the file.
using PrefsFaultHook = std::function<bool(size_t keysWritten, size_t keysInTransaction)>;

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

    // Each is one transaction and returns an empty text on success, else SQLite's reason.
    // The keys of one call reach the file all together or not at all.
    std::string putAll(const PrefsChanges& changes, const PrefsFaultHook& fault = {});
    std::string clear();
    // Makes the file hold exactly these values.
    std::string replaceAll(const PrefsMap& values, const PrefsFaultHook& fault = {});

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
    // Runs `body` between BEGIN IMMEDIATE and COMMIT, rolling back when it fails.
    std::string transaction(const std::function<std::string()>& body);
    std::string stepOnce(sqlite3_stmt* statement);
    std::string lastError() const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    FileId id_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

} // namespace skid

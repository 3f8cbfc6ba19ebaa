#pragma once
// The engine's persistent preference store: integers, floats and texts under text keys.
//
// Reads are answered from memory (the file is read once, at open), so per-frame reads cost
// a hash lookup. Every write goes through to the SQLite file before it returns; see
// PrefsDatabase.h for why a killed process loses nothing.
//
// When the file cannot be written (read-only file or folder, full disk, file or folder
// removed) the game keeps running: values stay readable from memory, one error line is logged
// per failure episode (not per write), every later write opens the file afresh and tries
// again, and the first one that gets through writes everything memory holds, so the file
// catches up. Keys written together (PrefsBatch) reach the file all together or not at all.
//
// Wiring: the app opens the store and hands it to the engine, e.g.
//   auto opened = PrefsStore::openInFolder(folder, engine.log());
//   engine.addSystemAs<PrefsStore>(std::move(opened.store));
// and components reach it with engine().system<PrefsStore>().
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/core/EngineSystem.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsValue.h"

namespace skid {

class Log;
class PrefsBatch;
class PrefsStore;

enum class PrefsOpenStatus {
    Opened,          // the file was read (or created) and writes go to it
    ReplacedBroken,  // the file was not a store: moved aside (see movedAside), a fresh one started
    MemoryOnly,      // the file could not be used: values live in memory, writes keep retrying
};

struct PrefsOpenResult {
    std::unique_ptr<PrefsStore> store;  // never null, whatever the status
    PrefsOpenStatus status = PrefsOpenStatus::MemoryOnly;
    std::string message;                // what happened, naming the file(s) and the reason
    std::filesystem::path movedAside;   // set for ReplacedBroken
};

class PrefsStore final : public EngineSystem {
public:
    static constexpr const char* fileName = "prefs.sqlite3";

    // Never throws; problems are in the result and in one log line.
    static PrefsOpenResult open(const std::filesystem::path& file, Log& log);
    static PrefsOpenResult openInFolder(const std::filesystem::path& folder, Log& log);
    // Nothing touches storage; for tests and tools.
    static std::unique_ptr<PrefsStore> inMemory(Log& log);

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    ~PrefsStore() override;

    // Absent keys read 0, 0.0f and "". A key of another kind converts (see PrefsValue.h).
    int readInt(std::string_view key) const;
    float readFloat(std::string_view key) const;
    std::string readText(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    size_t size() const { return values_.size(); }

    // The value is readable at once. Returns true when it is also safely in the file (always
    // for an in-memory store); false when it is kept in memory only, or was rejected: a
    // non-finite float is ignored and logged (once per key, as it would come every frame).
    bool writeInt(std::string_view key, int value);
    bool writeFloat(std::string_view key, float value);
    bool writeText(std::string_view key, std::string_view value);
    // Every key of the batch, in one transaction: the file holds all of them or none, also
    // after a crash. Readable at once and returns as a single write does; a non-finite float
    // refuses the whole batch, so nothing of it changes.
    bool write(const PrefsBatch& batch);
    // Removes every key, in memory and in the file.
    bool deleteAll();

    // Tests only: a hook inside each transaction that writes keys (PrefsDatabase.h).
    void setFaultHook(PrefsFaultHook hook) { fault_ = std::move(hook); }

    // Empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    // False while writes are kept in memory only.
    bool saving() const { return !failing_; }

private:
    struct Connect {
        PrefsOpenStatus status;
        std::string message;
        std::string reason;  // for MemoryOnly: why, without the file name
        std::filesystem::path movedAside;
        PrefsMap values;
    };

    PrefsStore(Log& log, std::filesystem::path file);
    Connect connect();
    bool store(std::string_view key, PrefsValue value);
    bool apply(const PrefsChanges& changes);
    bool acceptsFloat(std::string_view key, float value);
    // changes: the keys just written; null: everything was deleted.
    bool persist(const PrefsChanges* changes);
    std::string trySave(const PrefsChanges* changes);
    std::string reconnect();
    const PrefsValue* find(std::string_view key) const;

    Log& log_;
    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> db_;
    PrefsMap values_;
    bool failing_ = false;      // inside a failure episode: its error line is already out
    bool resync_ = false;       // the file misses changes that memory holds
    bool clearedAway_ = false;  // deleteAll did not reach the file: its old rows are void
    std::unordered_set<std::string> reportedNonFinite_;
    PrefsFaultHook fault_;
};

} // namespace skid

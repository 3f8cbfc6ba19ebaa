/*
 * Keeps preferences in a map that answers the reads and passes each change on to a database file
 * when the store has one. A write changes values_ first, then goes through persist, which tracks
 * failure episodes, to trySave, which picks the database call. A failed save drops the connection,
 * so the next write finds db_ null and goes through reconnect, which fills gaps in memory from the
 * file and asks for a full rewrite. open and reconnect share connect, which also moves an
 * unreadable file out of the way.
 */
#include "platform/prefs/PrefsStore.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsBatch.h"

namespace skid {

static_assert(sizeof(int) == sizeof(int32_t), "integer values are stored as 32 bits");

namespace {
std::string quoted(const std::filesystem::path& p) {
    std::string text(1, '"');  // built by appending: GCC 12 -O3 warns falsely on "x" + string
    text += p.string();
    text += '"';
    return text;
}
} // namespace

PrefsStore::PrefsStore(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::inMemory(Log& log) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(log, {}));
}

PrefsOpenResult PrefsStore::openInFolder(const std::filesystem::path& folder, Log& log) {
    return open(folder / fileName, log);
}

PrefsOpenResult PrefsStore::open(const std::filesystem::path& file, Log& log) {
    PrefsOpenResult result;
    if (file.empty()) {
        // The status stays at its default, MemoryOnly. This store has an empty file_, so persist
        // reports success without trying to save.
        result.store = inMemory(log);
        result.message = "Prefs: no file was named; values are kept in memory";
        log.error(result.message);
        return result;
    }
    result.store.reset(new PrefsStore(log, file));
    PrefsStore& store = *result.store;
    Connect c = store.connect();
    result.status = c.status;
    result.message = c.message;
    result.movedAside = c.movedAside;
    store.values_ = std::move(c.values);
    if (c.status == PrefsOpenStatus::MemoryOnly) {
        log.error(c.message);
        // The error line is already out, so the episode counts as begun: a first write that fails
        // logs nothing more, and the first that succeeds logs the recovery.
        store.failing_ = true;
        // What is still readable is better than a fresh record for this run; the file
        // itself is left alone and rewritten from memory once it can be written again.
        store.values_ = PrefsDatabase::readSnapshot(file);
    }
    return result;
}

// Sets db_ only on success and hands the rows back instead of storing them, because open takes
// them whole while reconnect merges them under what memory holds.
PrefsStore::Connect PrefsStore::connect() {
    PrefsDbOpen opened = PrefsDatabase::open(file_);
    std::filesystem::path movedAside;
    // Only a file that is not a store is moved. With other failures, such as one that cannot be
    // opened now, it stays in place for a later attempt.
    if (opened.failure == PrefsDbFailure::NotAStore) {
        const PrefsMoveAside moved = PrefsDatabase::moveAside(file_);
        if (moved.movedTo.empty()) {
            const std::string reason = "it is not a readable store (" + opened.reason +
                                       ") and could not be moved aside (" + moved.error + ")";
            return {PrefsOpenStatus::MemoryOnly,
                    "Prefs: " + quoted(file_) + " " + reason + "; values are kept in memory", reason, {}, {}};
        }
        movedAside = moved.movedTo;
        log_.warning("Prefs: moved " + quoted(file_) + " to " + quoted(movedAside) +
                     " because it is not a readable store (" + opened.reason + "); starting a fresh store");
        // The path is free after the move, so this starts a fresh file. If it fails as well, the
        // result is MemoryOnly but still carries movedAside.
        opened = PrefsDatabase::open(file_);
    }
    if (opened.failure != PrefsDbFailure::None) {
        return {PrefsOpenStatus::MemoryOnly,
                "Prefs: cannot open " + quoted(file_) + " (" + opened.reason +
                    "); values are kept in memory until it can be written",
                opened.reason, movedAside, {}};
    }
    db_ = std::move(opened.db);
    if (movedAside.empty())
        return {PrefsOpenStatus::Opened, "Prefs: using " + quoted(file_), {}, {}, std::move(opened.values)};
    return {PrefsOpenStatus::ReplacedBroken,
            "Prefs: started a fresh store in " + quoted(file_) + "; the old file is " + quoted(movedAside), {},
            movedAside, std::move(opened.values)};
}

const PrefsValue* PrefsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefsStore::readInt(std::string_view key) const {
    const PrefsValue* v = find(key);
    return v ? v->asInt() : 0;
}

float PrefsStore::readFloat(std::string_view key) const {
    const PrefsValue* v = find(key);
    return v ? v->asFloat() : 0.0f;
}

std::string PrefsStore::readText(std::string_view key) const {
    const PrefsValue* v = find(key);
    return v ? v->asText() : std::string();
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool PrefsStore::writeInt(std::string_view key, int value) { return store(key, PrefsValue{int32_t{value}}); }

bool PrefsStore::acceptsFloat(std::string_view key, float value) {
    if (std::isfinite(value)) return true;
    // emplace reports true only when the key is new to the set, which limits the warning to one
    // per key for the life of the store.
    if (reportedNonFinite_.emplace(key).second)
        log_.warning("Prefs: ignored a non-finite value for key \"" + std::string(key) + "\"");
    return false;
}

bool PrefsStore::writeFloat(std::string_view key, float value) {
    return acceptsFloat(key, value) && store(key, PrefsValue{value});
}

bool PrefsStore::writeText(std::string_view key, std::string_view value) {
    return store(key, PrefsValue{std::string(value)});
}

bool PrefsStore::write(const PrefsBatch& batch) {
    bool finite = true;
    // The loop goes on after a bad value so that each offending key gets its warning, and it
    // finishes before apply so that a refused batch leaves memory untouched.
    for (const auto& [key, value] : batch.changes())
        if (value.kind() == PrefsKind::Float && !acceptsFloat(key, std::get<float>(value.data))) finite = false;
    if (!finite) return false;
    return batch.empty() || apply(batch.changes());
}

bool PrefsStore::deleteAll() {
    values_.clear();
    // The null pointer tells trySave that this was a deletion, not a set of changed keys.
    return persist(nullptr);
}

bool PrefsStore::store(std::string_view key, PrefsValue value) {
    return apply(PrefsChanges{{std::string(key), std::move(value)}});
}

// Memory takes the changes whether or not the save works, and a key's old kind gives way to the
// new one. The result tells only about the file.
bool PrefsStore::apply(const PrefsChanges& changes) {
    for (const auto& [key, value] : changes) {
        if (auto it = values_.find(key); it != values_.end()) it->second = value;
        else values_.emplace(key, value);
    }
    return persist(&changes);
}

bool PrefsStore::persist(const PrefsChanges* changes) {
    if (file_.empty()) return true;
    const std::string error = trySave(changes);
    if (error.empty()) {
        if (failing_) log_.info("Prefs: saving to " + quoted(file_) + " again");
        failing_ = false;
        return true;
    }
    if (!failing_) {
        log_.error("Prefs: cannot save to " + quoted(file_) + " (" + error +
                   "); values are kept in memory until it can be written");
    }
    failing_ = true;
    return false;
}

std::string PrefsStore::trySave(const PrefsChanges* changes) {
    bool lostFile = false;
    // A connection to a file that was removed or replaced no longer reaches what is at the path.
    // Dropping it sends this save through reconnect, which creates or reads the file there now.
    if (db_ && !db_->stillAtPath()) {
        db_.reset();
        lostFile = true;
    }
    if (!db_) {
        if (std::string error = reconnect(); !error.empty()) {
            // Remembers the deletion across failures, so that a later reconnect does not bring the
            // file's old rows back into memory.
            if (!changes) clearedAway_ = true;
            return error;
        }
    }
    std::string error;
    // This case must come first. If saving a=1 failed and b=2 is written now, putAll would store
    // only b, while replaceAll stores both. After deleteAll values_ is empty, so it covers that
    // case too.
    if (resync_) {
        error = db_->replaceAll(values_, fault_);
    } else if (changes) {
        error = db_->putAll(*changes, fault_);
    } else {
        error = db_->clear();
    }
    if (!error.empty()) {
        resync_ = true;
        if (!changes) clearedAway_ = true;
        // The next write opens the file afresh: a connection made while the file was
        // read-only stays read-only after the file is writable again.
        db_.reset();
        return error;
    }
    // Both flags fall only after a save got through; until then each attempt has to remain a full
    // rewrite.
    resync_ = false;
    clearedAway_ = false;
    if (lostFile) {
        log_.warning("Prefs: " + quoted(file_) + " was removed or replaced; wrote the values kept in memory to it");
    }
    return {};
}

std::string PrefsStore::reconnect() {
    Connect c = connect();
    if (c.status == PrefsOpenStatus::MemoryOnly) return c.reason;
    // Memory is the truth for this run; the file only fills in keys this run never had,
    // unless everything was deleted meanwhile.
    if (!clearedAway_) {
        // try_emplace leaves existing keys alone: with a=2 in memory and a=1, b=5 in the file,
        // memory ends with a=2, b=5.
        for (auto& [key, value] : c.values) values_.try_emplace(key, std::move(value));
    }
    // Set even when the file opened without trouble, since it may lack keys or hold older values
    // than memory.
    resync_ = true;
    return {};
}

} // namespace skid

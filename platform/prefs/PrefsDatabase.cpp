#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace skid {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so that another program's database is never taken for a store.
// The same number is written in kCreateSchema ("Skln").
constexpr int32_t kApplicationId = 1399549038;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA application_id = 1399549038;"
    "COMMIT;";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// A short wait covers a second copy of the game touching the file at the same moment; the
// game thread must not hang on it for longer.
constexpr int kBusyTimeoutMs = 250;

PrefsDbFailure classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return PrefsDbFailure::NotAStore;
    default: return PrefsDbFailure::Unavailable;
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) text += std::string(" (") + std::strerror(systemError) + ")";
    return text;
}

struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The outcome of one inspection step: rc is SQLITE_OK or the code that stopped it.
struct Step {
    int rc = SQLITE_OK;
    std::string reason;
    bool ok() const { return rc == SQLITE_OK; }
};

Step failed(sqlite3* db, int rc) { return {rc, describe(db, rc)}; }
Step notOurs(std::string reason) { return {SQLITE_NOTADB, std::move(reason)}; }

// Runs a statement that yields one row and returns that row's first column as text.
Step queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return failed(db, rc);
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) return {SQLITE_ERROR, std::string("no answer to ") + sql};
    if (rc != SQLITE_ROW) return failed(db, rc);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out = text ? text : "";
    return {};
}

// Read-only checks, so that a file that turns out not to be ours is moved aside unchanged.
Step inspect(sqlite3* db, bool& empty) {
    std::string text;
    if (Step s = queryText(db, "PRAGMA quick_check", text); !s.ok()) return s;
    if (text != "ok") return notOurs("it fails the integrity check: " + text);
    if (Step s = queryText(db, "SELECT count(*) FROM sqlite_schema", text); !s.ok()) return s;
    const bool noTables = text == "0";
    if (Step s = queryText(db, "PRAGMA application_id", text); !s.ok()) return s;
    const bool ours = text == std::to_string(kApplicationId);
    empty = noTables && text == "0";
    if (empty) return {};
    if (!ours) return notOurs("it is a database of another kind (application id " + text + ")");

    Statement columns;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &columns.stmt, nullptr);
    if (rc != SQLITE_OK) return failed(db, rc);
    std::string names;
    while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
        if (!names.empty()) names += ",";
        names += reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 0));
    }
    if (rc != SQLITE_DONE) return failed(db, rc);
    if (names != "key,kind,value") return notOurs("its prefs table has columns (" + names + ")");
    return {};
}

// A row the game cannot have written (unknown kind, non-finite float) is skipped.
void addRow(sqlite3_stmt* row, PrefsMap& values) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!keyText) return;
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_int(row, 1)) {
    case static_cast<int>(PrefsKind::Int): {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < INT32_MIN || v > INT32_MAX) return;
        values[std::move(key)] = PrefsValue{static_cast<int32_t>(v)};
        return;
    }
    case static_cast<int>(PrefsKind::Float): {
        const double v = sqlite3_column_double(row, 2);
        if (!std::isfinite(static_cast<float>(v))) return;
        values[std::move(key)] = PrefsValue{static_cast<float>(v)};
        return;
    }
    case static_cast<int>(PrefsKind::Text): {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        const auto bytes = static_cast<size_t>(sqlite3_column_bytes(row, 2));
        values[std::move(key)] = PrefsValue{std::string(text ? text : "", text ? bytes : 0)};
        return;
    }
    default: return;
    }
}

Step loadRows(sqlite3* db, PrefsMap& values) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return failed(db, rc);
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) addRow(s.stmt, values);
    if (rc != SQLITE_DONE) return failed(db, rc);
    return {};
}

Step useDurableJournal(sqlite3* db) {
    std::string mode;
    if (Step s = queryText(db, "PRAGMA journal_mode = WAL", mode); !s.ok()) return s;
    if (mode != "wal") return {SQLITE_CANTOPEN, "the folder does not allow a WAL journal (mode " + mode + ")"};
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failed(db, rc);
    return {};
}

Step createSchema(sqlite3* db) {
    const int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    Step s = failed(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return s;
}

std::string utcStamp() {
    // Only names the moved file; nothing in the game's timing reads this clock.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file.native() + suffix);
}

bool taken(const fs::path& candidate) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(candidate, ec)) ||
           fs::exists(fs::symlink_status(withSuffix(candidate, "-wal"), ec));
}

// SQLite's URI form needs these characters escaped.
std::string uriPath(const fs::path& file) {
    std::string out = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// A run that found the file read-only leaves a -shm (and -wal) beside it that are read-only
// too: SQLite gives them the file's mode when it makes them. Once the file may be written
// again they must be as well, or every later open meets a read-only index and saving never
// resumes. They are ours to change only when the file itself is writable by us.
void matchSidecarModes(const fs::path& file) {
    struct stat info {};
    if (::access(file.c_str(), W_OK) != 0 || ::stat(file.c_str(), &info) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = withSuffix(file, suffix);
        if (::access(side.c_str(), F_OK) == 0 && ::access(side.c_str(), W_OK) != 0)
            (void)::chmod(side.c_str(), info.st_mode & 0777);
    }
}

PrefsMap snapshotWith(const std::string& name, int flags) {
    Connection c;
    PrefsMap values;
    if (sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr) != SQLITE_OK) return values;
    bool empty = false;
    if (!inspect(c.db, empty).ok() || empty) return values;
    if (!loadRows(c.db, values).ok()) values.clear();
    return values;
}

} // namespace

PrefsDbOpen PrefsDatabase::open(const fs::path& file) {
    PrefsDbOpen result;
    Connection c;
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    matchSidecarModes(file);
    int rc = sqlite3_open_v2(file.c_str(), &c.db, flags, nullptr);
    Step step = rc == SQLITE_OK ? Step{} : failed(c.db, rc);
    // SQLite opens a read-only file for reading without a word; every write would then fail.
    if (step.ok() && sqlite3_db_readonly(c.db, "main") == 1) step = {SQLITE_READONLY, "the file is read-only"};
    if (step.ok()) sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    bool empty = false;
    if (step.ok()) step = inspect(c.db, empty);
    if (step.ok()) step = useDurableJournal(c.db);
    if (step.ok() && empty) step = createSchema(c.db);
    if (step.ok()) step = loadRows(c.db, result.values);
    if (!step.ok()) {
        result.values.clear();
        result.failure = classify(step.rc);
        result.reason = step.reason;
        return result;
    }

    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(c.release(), file));
    if (std::string error = db->prepareStatements(); !error.empty()) {
        result.values.clear();
        result.failure = PrefsDbFailure::Unavailable;
        result.reason = error;
        return result;
    }
    result.db = std::move(db);
    return result;
}

PrefsMap PrefsDatabase::readSnapshot(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    PrefsMap values = snapshotWith(file.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!values.empty()) return values;
    // A WAL file in a folder we cannot write to cannot get its shared-memory index; reading
    // it as immutable still gives everything up to the last checkpoint.
    return snapshotWith(uriPath(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
}

PrefsMoveAside PrefsDatabase::moveAside(const fs::path& file) {
    const std::string stem = ".broken-" + utcStamp();
    fs::path target = withSuffix(file, stem);
    for (int n = 2; taken(target); ++n) target = withSuffix(file, stem + "-" + std::to_string(n));

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return {{}, ec.message()};
    // The WAL belongs to the old file: left behind, it would be replayed into the fresh one.
    const fs::path wal = withSuffix(file, "-wal");
    if (fs::exists(wal, ec)) fs::rename(wal, withSuffix(target, "-wal"), ec);
    fs::remove(withSuffix(file, "-shm"), ec);  // an index, rebuilt from the WAL
    return {target, {}};
}

PrefsDatabase::PrefsDatabase(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {
    struct stat info {};
    if (::stat(file_.c_str(), &info) == 0) id_ = {static_cast<unsigned long long>(info.st_dev),
                                                  static_cast<unsigned long long>(info.st_ino)};
}

PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* statement : {upsert_, deleteAll_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

std::string PrefsDatabase::prepareStatements() {
    constexpr unsigned flags = SQLITE_PREPARE_PERSISTENT;
    if (sqlite3_prepare_v3(db_, kUpsert, -1, flags, &upsert_, nullptr) != SQLITE_OK) return lastError();
    if (sqlite3_prepare_v3(db_, kDeleteAll, -1, flags, &deleteAll_, nullptr) != SQLITE_OK) return lastError();
    // Prepared once: every write is a transaction of its own.
    if (sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, flags, &begin_, nullptr) != SQLITE_OK) return lastError();
    if (sqlite3_prepare_v3(db_, "COMMIT", -1, flags, &commit_, nullptr) != SQLITE_OK) return lastError();
    if (sqlite3_prepare_v3(db_, "ROLLBACK", -1, flags, &rollback_, nullptr) != SQLITE_OK) return lastError();
    return {};
}

bool PrefsDatabase::stillAtPath() const {
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0) return false;
    return static_cast<unsigned long long>(info.st_dev) == id_.device &&
           static_cast<unsigned long long>(info.st_ino) == id_.inode;
}

namespace {

// A failure the fault hook asked for, worded as the store reports any other.
std::string faultAt(size_t written, size_t total) {
    return "fault injected after key " + std::to_string(written) + " of " + std::to_string(total);
}

} // namespace

std::string PrefsDatabase::transaction(const std::function<std::string()>& body) {
    if (std::string error = stepOnce(begin_); !error.empty()) return error;
    std::string error = body();
    if (error.empty()) error = stepOnce(commit_);
    if (!error.empty()) (void)stepOnce(rollback_);
    return error;
}

std::string PrefsDatabase::putAll(const PrefsChanges& changes, const PrefsFaultHook& fault) {
    return transaction([&] {
        for (size_t i = 0; i < changes.size(); ++i) {
            if (std::string error = bindAndStep(upsert_, changes[i].first, changes[i].second); !error.empty())
                return error;
            if (fault && !fault(i + 1, changes.size())) return faultAt(i + 1, changes.size());
        }
        return std::string();
    });
}

std::string PrefsDatabase::clear() { return stepOnce(deleteAll_); }

std::string PrefsDatabase::replaceAll(const PrefsMap& values, const PrefsFaultHook& fault) {
    return transaction([&] {
        if (std::string error = stepOnce(deleteAll_); !error.empty()) return error;
        size_t written = 0;
        for (const auto& [key, value] : values) {
            if (std::string error = bindAndStep(upsert_, key, value); !error.empty()) return error;
            if (fault && !fault(++written, values.size())) return faultAt(written, values.size());
        }
        return std::string();
    });
}

std::string PrefsDatabase::bindAndStep(sqlite3_stmt* statement, std::string_view key, const PrefsValue& value) {
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.kind()));
    switch (value.kind()) {
    case PrefsKind::Int: sqlite3_bind_int(statement, 3, std::get<int32_t>(value.data)); break;
    case PrefsKind::Float: sqlite3_bind_double(statement, 3, std::get<float>(value.data)); break;
    case PrefsKind::Text: {
        const std::string& text = std::get<std::string>(value.data);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    }
    std::string error = stepOnce(statement);
    sqlite3_clear_bindings(statement);  // the bound texts are borrowed
    return error;
}

std::string PrefsDatabase::stepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : describe(db_, rc);
    sqlite3_reset(statement);
    return error;
}

std::string PrefsDatabase::lastError() const { return describe(db_, sqlite3_errcode(db_)); }

} // namespace skid

#include "platform/io/Prefs.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <climits>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Prefs: the in-memory map every read is served from.

const PrefValue* Prefs::find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

int Prefs::getInt(std::string_view key, int fallback) const {
    const PrefValue* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    const PrefValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const PrefValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool Prefs::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::optional<PrefValue> Prefs::value(std::string_view key) const {
    const PrefValue* v = find(key);
    return v ? std::optional<PrefValue>(*v) : std::nullopt;
}

void Prefs::put(std::string_view key, PrefValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    store(key, it->second);
}

void Prefs::remember(std::string key, PrefValue value) { values.insert_or_assign(std::move(key), std::move(value)); }

void Prefs::setInt(std::string_view key, int value) { put(key, value); }
void Prefs::setFloat(std::string_view key, float value) { put(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

// The back end hears about every delete, even of a key the map no longer holds, so a delete that
// failed to reach the disk earlier is retried.
void Prefs::deleteKey(std::string_view key) {
    if (const auto it = values.find(key); it != values.end()) values.erase(it);
    erase(key);
}

void Prefs::deleteAll() {
    values.clear();
    eraseAll();
}

std::string Prefs::format(const std::optional<PrefValue>& value) {
    if (!value) return "absent";
    if (const int* i = std::get_if<int>(&*value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&*value)) {
        std::array<char, 64> text{};
        const auto result = std::to_chars(text.data(), text.data() + text.size(), *f);
        return std::string(text.data(), result.ptr);
    }
    return std::get<std::string>(*value);
}

// ---------------------------------------------------------------------------------------------
// SqlitePrefs: table prefs(key, type, value). The value column has no declared type, so SQLite
// keeps what was bound: INTEGER for ints, REAL for floats (a float widens to a double exactly and
// narrows back to the same float), TEXT for strings. SQLite stores a NaN as NULL; a NULL under the
// float tag reads back as NaN.

namespace {

constexpr std::string_view intTag = "int";
constexpr std::string_view floatTag = "float";
constexpr std::string_view stringTag = "string";

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"
    ") WITHOUT ROWID";
constexpr const char* upsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* eraseOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* eraseAllSql = "DELETE FROM prefs";
constexpr const char* loadSql = "SELECT key, type, value FROM prefs";

// How long a write waits for another connection to the same file (a tool, a second process)
// before giving up with "database is locked".
constexpr int busyTimeoutMs = 5000;

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

std::string_view columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // The statement is reset and its bindings cleared before the bound text goes away.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The stored row as a value, or nullopt for a row this code did not write (unknown tag or a value
// of the wrong kind); such rows are left alone.
std::optional<PrefValue> decodeRow(std::string_view type, sqlite3_stmt* stmt, int column) {
    const int kind = sqlite3_column_type(stmt, column);
    if (type == intTag) {
        if (kind != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 i = sqlite3_column_int64(stmt, column);
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return PrefValue(static_cast<int>(i));
    }
    if (type == floatTag) {
        if (kind == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
        return PrefValue(static_cast<float>(sqlite3_column_double(stmt, column)));
    }
    if (type == stringTag) {
        if (kind != SQLITE_TEXT) return std::nullopt;
        return PrefValue(std::string(columnText(stmt, column)));
    }
    return std::nullopt;
}

}  // namespace

struct SqlitePrefs::Connection {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement eraseOne;
    Statement eraseEvery;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements first: closing with live statements would leave the connection open.
        sqlite3_finalize(std::exchange(upsert.handle, nullptr));
        sqlite3_finalize(std::exchange(eraseOne.handle, nullptr));
        sqlite3_finalize(std::exchange(eraseEvery.handle, nullptr));
        sqlite3_close(db);
    }

    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool prepare(const char* sql, Statement& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr) == SQLITE_OK;
    }

    // Steps a prepared write to completion (one statement in autocommit mode: one transaction),
    // then resets it for the next use. Returns the failure, or an empty string.
    std::string run(sqlite3_stmt* stmt, int bindResult) {
        std::string failure;
        if (bindResult != SQLITE_OK) {
            failure = bindResult == SQLITE_TOOBIG ? "value too large" : message();
        } else if (const int rc = sqlite3_step(stmt); rc != SQLITE_DONE) {
            failure = message();
            if (failure.empty() || failure == "not an error") failure = sqlite3_errstr(rc);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return failure;
    }
};

SqlitePrefs::SqlitePrefs(std::unique_ptr<Connection> open) : connection(std::move(open)) {}

SqlitePrefs::~SqlitePrefs() = default;

const std::filesystem::path& SqlitePrefs::file() const { return connection->file; }

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::filesystem::path& file, std::string* error) {
    std::string failure;
    try {
        auto connection = std::make_unique<Connection>();
        connection->file = file;
        // Connection is set up step by step; the first failing step names the problem.
        const auto setUp = [&]() -> bool {
            const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
            if (sqlite3_open_v2(file.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) return false;
            sqlite3_extended_result_codes(connection->db, 1);
            sqlite3_busy_timeout(connection->db, busyTimeoutMs);

            Statement journal;
            if (!connection->prepare("PRAGMA journal_mode=WAL", journal)) return false;
            if (sqlite3_step(journal.handle) != SQLITE_ROW) return false;
            if (const std::string_view mode = columnText(journal.handle, 0); mode != "wal") {
                failure = "cannot use the write-ahead log (journal mode is " + std::string(mode) + ")";
                return false;
            }
            if (sqlite3_exec(connection->db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_exec(connection->db, createTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
                return false;
            }
            return connection->prepare(upsertSql, connection->upsert) &&
                connection->prepare(eraseOneSql, connection->eraseOne) &&
                connection->prepare(eraseAllSql, connection->eraseEvery);
        };
        if (!setUp()) {
            if (failure.empty()) failure = connection->message();
            // The operating system's reason says more than "unable to open database file".
            if (const int code = connection->db ? sqlite3_system_errno(connection->db) : 0; code != 0) {
                failure += " (" + std::error_code(code, std::generic_category()).message() + ")";
            }
        } else {
            auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(std::move(connection)));
            Statement load;
            if (!prefs->connection->prepare(loadSql, load)) {
                failure = prefs->connection->message();
            } else {
                int rc = SQLITE_ROW;
                while ((rc = sqlite3_step(load.handle)) == SQLITE_ROW) {
                    const std::string_view type = columnText(load.handle, 1);
                    if (auto value = decodeRow(type, load.handle, 2)) {
                        prefs->remember(std::string(columnText(load.handle, 0)), std::move(*value));
                    }
                }
                if (rc == SQLITE_DONE) return prefs;
                failure = prefs->connection->message();
            }
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (error) *error = "cannot open preferences at " + file.string() + ": " + failure;
    return nullptr;
}

void SqlitePrefs::store(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* stmt = connection->upsert.handle;
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = bindText(stmt, 2, intTag);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = bindText(stmt, 2, floatTag);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            rc = bindText(stmt, 2, stringTag);
            if (rc == SQLITE_OK) rc = bindText(stmt, 3, std::get<std::string>(value));
        }
    }
    error = connection->run(stmt, rc);
    if (!error.empty()) error = "cannot save preference '" + std::string(key) + "': " + error;
}

void SqlitePrefs::erase(std::string_view key) {
    sqlite3_stmt* stmt = connection->eraseOne.handle;
    error = connection->run(stmt, bindText(stmt, 1, key));
    if (!error.empty()) error = "cannot delete preference '" + std::string(key) + "': " + error;
}

void SqlitePrefs::eraseAll() {
    error = connection->run(connection->eraseEvery.handle, SQLITE_OK);
    if (!error.empty()) error = "cannot delete all preferences: " + error;
}

}  // namespace engine

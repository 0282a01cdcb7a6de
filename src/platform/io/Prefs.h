#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// One stored preference: exactly one of these types per key.
using PrefValue = std::variant<int, float, std::string>;

// The persistent typed key-value store (the player's settings, progress and unlocks).
// Reads come from an in-memory map; every public write updates that map and then hands the change
// to the back end through store/erase/eraseAll, so a back end only has to persist.
class Prefs {
public:
    virtual ~Prefs() = default;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // Writing a key with another type replaces the old value and its type.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Kept for callers written against an explicit save: every write is already persisted.
    void save() {}

    // The raw stored value, or nullopt when the key is absent.
    std::optional<PrefValue> value(std::string_view key) const;
    std::size_t size() const { return values.size(); }

    // "absent", "42", "0.5" (shortest text that reads back as the same float), or the string itself.
    static std::string format(const std::optional<PrefValue>& value);

protected:
    Prefs() = default;
    Prefs(const Prefs&) = default;
    Prefs(Prefs&&) = default;
    Prefs& operator=(const Prefs&) = default;
    Prefs& operator=(Prefs&&) = default;

    // The back end. Called after the in-memory map has been updated; a back end that fails keeps
    // the in-memory value and reports the failure its own way.
    virtual void store(std::string_view key, const PrefValue& value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void eraseAll() = 0;

    // Fills the in-memory map without calling the back end (loading what a back end already holds).
    void remember(std::string key, PrefValue value);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    void put(std::string_view key, PrefValue value);
    const PrefValue* find(std::string_view key) const;

    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values;
};

// Keeps everything in memory only: for unit tests and for runs that must leave no trace.
class MemoryPrefs final : public Prefs {
protected:
    void store(std::string_view, const PrefValue&) override {}
    void erase(std::string_view) override {}
    void eraseAll() override {}
};

// The real store: one SQLite database file (WAL journal, full sync, one transaction per write),
// so a crash or a power cut never loses a write that has returned.
class SqlitePrefs final : public Prefs {
    struct Connection;

public:
    // Opens (creating when missing) the database file and loads every value. On failure returns
    // nullptr and sets *error (when error is not null) to a readable message; never throws.
    static std::unique_ptr<SqlitePrefs> open(const std::filesystem::path& file, std::string* error);

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // The failure of the most recent write, or empty when it was persisted. A failed write (disk
    // full, read-only file) still changes the in-memory value, so the running app sees it.
    const std::string& lastError() const { return error; }
    const std::filesystem::path& file() const;

protected:
    void store(std::string_view key, const PrefValue& value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;

private:
    explicit SqlitePrefs(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection;
    std::string error;
};

}  // namespace engine

/*
 * Checks the preferences store in two layers: typed reads, writes and formatting against
 * MemoryPrefs, then what SqlitePrefs adds, namely persistence, open errors, refused writes and
 * survival of a killed process. The SQLite tests share a fixture that gives a test its own folder
 * and database path, and they prove persistence by opening a further store on the same file.
 * RawDatabase reaches that file beside the store, to inspect it with plain SQL or to make the
 * store's writes fail. The kill test runs the writer in a forked child, which reports finished
 * writes over a pipe.
 */
#include "platform/io/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The typed interface (shared by every back end, so the in-memory store is enough here).

TEST(PrefsTypedReads, EachGetterReturnsOnlyItsOwnTypeElseTheFallback) {
    MemoryPrefs prefs;
    prefs.setInt("int", 42);
    prefs.setFloat("float", 0.5f);
    prefs.setString("string", "hello");

    // The getters below are called with the fallbacks 7, 1.5f and "fallback", so those values in a
    // row mean that the getter refused. The key "int" gives 42 to getInt but 1.5 to getFloat: a
    // stored int is not converted.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        const char* formatted;
    };
    const Case cases[] = {
        {"absent", 7, 1.5f, "fallback", "absent"},
        {"int", 42, 1.5f, "fallback", "42"},
        {"float", 7, 0.5f, "fallback", "0.5"},
        {"string", 7, 1.5f, "hello", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.getInt(c.key, 7), c.asInt);
        EXPECT_EQ(prefs.getFloat(c.key, 1.5f), c.asFloat);
        EXPECT_EQ(prefs.getString(c.key, "fallback"), c.asString);
        // The string_view makes this a comparison of text; comparing two char pointers would
        // compare addresses.
        EXPECT_EQ(prefs.hasKey(c.key), std::string_view(c.key) != "absent");
        EXPECT_EQ(Prefs::format(prefs.value(c.key)), c.formatted);
    }
    // The default fallbacks.
    EXPECT_EQ(prefs.getInt("absent"), 0);
    EXPECT_EQ(prefs.getFloat("absent"), 0.f);
    EXPECT_EQ(prefs.getString("absent"), "");
}

TEST(PrefsTypedReads, WritingAnotherTypeReplacesTheValueAndItsType) {
    MemoryPrefs prefs;
    prefs.setInt("k", 1);
    prefs.setString("k", "one");
    // Getting the fallback -1 shows that the old int is gone, not merely hidden behind the string.
    EXPECT_EQ(prefs.getInt("k", -1), -1);
    EXPECT_EQ(prefs.getString("k"), "one");
    prefs.setFloat("k", 2.5f);
    EXPECT_EQ(prefs.getString("k", "none"), "none");
    EXPECT_EQ(prefs.value("k"), std::optional<PrefValue>(2.5f));
    // A key has one slot whatever the type, so three writes of three types leave one entry.
    EXPECT_EQ(prefs.size(), 1u);
}

TEST(PrefsTypedReads, DeleteKeyAndDeleteAll) {
    MemoryPrefs prefs;
    prefs.setInt("a", 1);
    prefs.setInt("b", 2);
    prefs.deleteKey("a");
    // Deleting a key that was never set must leave the other entries alone.
    prefs.deleteKey("never-set");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.getInt("b"), 2);
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_EQ(prefs.size(), 0u);
}

TEST(PrefsFormat, ValuesPrintAsScenariosExpectThem) {
    // A missing value and the stored string "absent" print the same text, so formatted output
    // alone cannot tell them apart; hasKey can.
    const std::pair<std::optional<PrefValue>, const char*> cases[] = {
        {std::nullopt, "absent"},       {PrefValue(-7), "-7"},
        {PrefValue(0.1f), "0.1"},  // shortest text that reads back as the same float
        {PrefValue(3.f), "3"},          {PrefValue(1e30f), "1e+30"},
        {PrefValue(std::string()), ""}, {PrefValue(std::string("absent")), "absent"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Prefs::format(value), text);
}

// ---------------------------------------------------------------------------------------------
// The SQLite store.

// A second, plain connection to the store's file, as a tool or a test would open it.
class RawDatabase {
public:
    // The flags lack SQLITE_OPEN_CREATE, so the file must exist: open the store first.
    explicit RawDatabase(const fs::path& file) {
        // SQLite normally hands back a handle even when opening fails, which is why the error text
        // can be read here and the destructor still closes it.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        }
        // Waits up to 5 seconds for a lock held by another connection, such as the store's own,
        // before giving up as busy.
        sqlite3_busy_timeout(db, 5000);
    }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    ~RawDatabase() { sqlite3_close(db); }

    void exec(const char* sql) {
        // SQLite allocates the message only on failure, and the caller must free it. sqlite3_free
        // accepts null, so the success path needs no branch.
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        }
        sqlite3_free(message);
    }

    // The first column of the first row, as text.
    std::string text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        // This text stays when the SQL does not compile or yields no row, and a NULL column gives
        // "<null>", so a failed comparison shows which case occurred.
        std::string result = "<error>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            // The pointer belongs to the statement, so the text is copied into the result before
            // the statement is finalized.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = t ? t : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db = nullptr;
};

class PrefsSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests running in parallel off each other's database.
        // Anything left by an earlier process with the same id is removed first.
        dir =
            fs::temp_directory_path() / ("faunix-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // The error_code overload does not throw on a file system error, so a failed cleanup does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Opens a new, independent store on the fixture's file. A failure is recorded but null is
    // still returned, so callers assert on the result before using it.
    std::unique_ptr<SqlitePrefs> open() {
        std::string error;
        auto prefs = SqlitePrefs::open(file, &error);
        EXPECT_TRUE(prefs) << error;
        return prefs;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsSqlite, ReopenReadsBackTheSameTypedValues) {
    const std::string unicode = "Zürich 🦁 ライオン مرحبا";
    // The explicit length keeps the byte after the NUL; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    const std::string large(200'000, 'x');
    // Several rows are values that a loosely typed column could change: 2.f must not come back as
    // an int, nor "42" as a number. SQLite turns a NaN bound as a double into NULL, so that row
    // needs a representation that survives. The last row uses the empty string as a key.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"float.tenth", 0.1f},
        {"float.third", 1.f / 3.f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.negativeZero", -0.f},
        {"float.whole", 2.f},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.digits", std::string("42")},
        {"string.unicode", unicode},
        {"string.nul", withNul},
        {"string.large", large},
        {unicode, std::string("unicode key")},
        {"", 5},
    };
    {
        // The store is destroyed at the end of this block, so the values read afterwards come from
        // the file and not from its memory.
        auto prefs = open();
        ASSERT_TRUE(prefs);
        for (const auto& [key, value] : values) {
            // The init capture gives the lambda a plain reference to the key, which works even
            // where a structured binding cannot be captured directly.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branches must be if constexpr: the lambda is instantiated for each
                    // alternative, and passing a std::string to setInt would not compile.
                    if constexpr (std::is_same_v<T, int>) prefs->setInt(key, v);
                    if constexpr (std::is_same_v<T, float>) prefs->setFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) prefs->setString(key, v);
                },
                value);
            // Checked after each write because a later successful write clears the error.
            EXPECT_EQ(prefs->lastError(), "") << key;
        }
    }
    auto prefs = open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->size(), values.size());
    for (const auto& [key, expected] : values) {
        SCOPED_TRACE(key);
        const auto actual = prefs->value(key);
        ASSERT_TRUE(actual);
        // This must be fatal, since std::get<float> below throws when the value holds another
        // type.
        ASSERT_EQ(actual->index(), expected.index());
        // Comparing with == would fail the NaN row, as NaN is unequal to itself.
        if (const float* f = std::get_if<float>(&expected)) {
            // Bit for bit: catches a lost sign of zero, a rounded denormal or a widened-then-rounded value.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*actual)), std::bit_cast<std::uint32_t>(*f))
                << Prefs::format(actual);
        } else {
            EXPECT_EQ(*actual, expected);
        }
    }
}

TEST_F(PrefsSqlite, AnotherTypeReplacesTheStoredTypeAndDeletesPersist) {
    {
        auto prefs = open();
        ASSERT_TRUE(prefs);
        prefs->setInt("volume", 3);
        prefs->setString("volume", "loud");
        prefs->setString("name", "Mia");
        prefs->setFloat("name", 0.25f);
        prefs->setInt("gone", 1);
        prefs->setInt("kept", 2);
        prefs->deleteKey("gone");
        prefs->deleteKey("never-set");
        EXPECT_EQ(prefs->lastError(), "");
    }
    {
        auto prefs = open();
        ASSERT_TRUE(prefs);
        // The three keys are volume, name and kept; deleting "never-set" left no entry behind.
        EXPECT_EQ(prefs->size(), 3u);
        EXPECT_EQ(prefs->value("volume"), std::optional<PrefValue>(std::string("loud")));
        EXPECT_EQ(prefs->value("name"), std::optional<PrefValue>(0.25f));
        EXPECT_FALSE(prefs->hasKey("gone"));
        EXPECT_EQ(prefs->getInt("kept"), 2);
        prefs->deleteAll();
        EXPECT_EQ(prefs->size(), 0u);
        // Writing after deleteAll shows that the store is still usable, and gives the next opening
        // exactly one key to find.
        prefs->setInt("after", 9);
        EXPECT_EQ(prefs->lastError(), "");
    }
    auto prefs = open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->size(), 1u);
    EXPECT_EQ(prefs->getInt("after"), 9);
    // Counts the table's rows directly, so leftovers that the store might skip on loading would
    // show up too.
    RawDatabase raw(file);
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "1");
}

TEST_F(PrefsSqlite, OpenFailureReturnsNullWithAReadableError) {
    const fs::path regularFile = dir / "plain.txt";
    std::ofstream(regularFile) << "not a folder";
    // SQLite does not check the header when it opens a file, so this one is refused only at first
    // use; the store's open has to notice that as well.
    const fs::path notADatabase = dir / "garbage.db";
    std::ofstream(notADatabase) << std::string(4096, 'g');

    const std::pair<const char*, fs::path> cases[] = {
        {"under a regular file", regularFile / "prefs.db"},
        {"in a missing folder", dir / "missing" / "prefs.db"},
        {"a folder", dir},
        {"not a database", notADatabase},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_EQ(SqlitePrefs::open(path, &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        // For a path of 40 characters the message must be longer than 70.
        EXPECT_GT(error.size(), path.string().size() + 30) << error;  // says why, not just where
        EXPECT_EQ(SqlitePrefs::open(path, nullptr), nullptr);         // no error sink: still no crash
    }
}

TEST_F(PrefsSqlite, FailedWriteKeepsTheMemoryValueAndReportsIt) {
    auto prefs = open();
    ASSERT_TRUE(prefs);
    prefs->setInt("level", 1);
    prefs->setInt("stars", 5);

    // Another connection makes every change fail, as a full disk or a read-only file would.
    RawDatabase raw(file);
    // Triggers are kept in the database file, so they also act on the store's connection. All
    // three kinds are covered, so the test does not depend on which statement the store uses for a
    // change.
    raw.exec(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    prefs->setInt("level", 2);
    // The error has to carry both SQLite's own reason and the key concerned.
    EXPECT_NE(prefs->lastError().find("refused"), std::string::npos) << prefs->lastError();
    EXPECT_NE(prefs->lastError().find("level"), std::string::npos) << prefs->lastError();
    EXPECT_EQ(prefs->getInt("level"), 2);
    prefs->setString("fresh", "x");
    EXPECT_NE(prefs->lastError(), "");
    EXPECT_EQ(prefs->getString("fresh"), "x");
    // A refused delete behaves like a refused write: the key leaves memory while its row stays in
    // the file.
    prefs->deleteKey("stars");
    EXPECT_NE(prefs->lastError(), "");
    EXPECT_FALSE(prefs->hasKey("stars"));

    raw.exec("DROP TRIGGER refuseInsert; DROP TRIGGER refuseUpdate; DROP TRIGGER refuseDelete;");
    // The next write that succeeds clears the error, but it does not retry the earlier ones.
    prefs->setInt("later", 3);
    EXPECT_EQ(prefs->lastError(), "");

    // A second store sees only what reached the file: level is 1 and not 2, fresh is absent, stars
    // is back at 5, and only the write made after the triggers were dropped is new.
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("level"), 1);
    EXPECT_FALSE(reopened->hasKey("fresh"));
    EXPECT_EQ(reopened->getInt("stars"), 5);
    EXPECT_EQ(reopened->getInt("later"), 3);
}

// Reads one acknowledgement (an index the child has written) from the pipe. False at end of file
// or when nothing arrives within the time limit.
bool readAck(int fd, int& index, int timeoutMs) {
    char* bytes = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    // A pipe read may return fewer bytes than asked for, so the parts are gathered until a whole
    // int is there. The time limit applies to each wait, not to the sum.
    while (got < sizeof index) {
        pollfd p{fd, POLLIN, 0};
        if (timeoutMs >= 0 && poll(&p, 1, timeoutMs) <= 0) return false;
        const ssize_t n = read(fd, bytes + got, sizeof index - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST_F(PrefsSqlite, KillDuringWritesLosesNoAcknowledgedWrite) {
    // Everything the child needs is prepared before the fork; the parent opens no connection until
    // the child is gone.
    const std::string path = file.string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto prefs = SqlitePrefs::open(path, nullptr);
        // _exit skips the exit handlers and buffered output inherited from the test process. The
        // codes 2, 3 and 4 tell a failed open, store write and pipe write apart in the status
        // printed below.
        if (!prefs) _exit(2);
        char key[16] = {'k'};
        for (int i = 0; i < 10'000'000; ++i) {
            // to_chars adds no terminator, so the key's length comes from the end pointer: i = 12
            // gives "k12", length 3. The largest index has 7 digits, so 16 bytes are enough.
            const auto end = std::to_chars(key + 1, key + sizeof key, i).ptr;
            prefs->setInt(std::string_view(key, static_cast<std::size_t>(end - key)), i);
            if (!prefs->lastError().empty()) _exit(3);
            // The index is sent only after the store reported no error, so each number in the pipe
            // stands for a write that must survive the kill.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
        _exit(0);
    }
    // The parent has to give up its copy of the write end; otherwise the last read would never
    // reach end of file and would block forever.
    close(fds[1]);

    int last = -1;
    int index = 0;
    bool childAlive = true;
    // Starting from -1, the first index expected is 0, and the loop ends after 201
    // acknowledgements.
    while (last < 200) {
        if (!readAck(fds[0], index, 30'000)) {
            childAlive = false;
            break;
        }
        EXPECT_EQ(index, last + 1);
        last = index;
    }
    // Sent even if the child went silent, so waitpid cannot hang on it. SIGKILL cannot be caught,
    // so the child has no chance to flush or close anything.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // What the child acknowledged after the parent stopped counting must be durable too: the child is
    // gone, so reading the rest of the pipe ends at end of file.
    while (childAlive && readAck(fds[0], index, -1)) {
        EXPECT_EQ(index, last + 1);
        last = index;
    }
    close(fds[0]);
    ASSERT_TRUE(childAlive) << "the child stopped after " << last + 1 << " writes, status " << status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    std::vector<int> missing;
    {
        auto prefs = open();
        ASSERT_TRUE(prefs);
        for (int i = 0; i <= last; ++i) {
            // The fallback -1 equals no index, so an absent key counts as lost just like a wrong
            // value.
            if (prefs->getInt("k" + std::to_string(i), -1) != i) missing.push_back(i);
        }
        // The child may have stored one more key and died before reporting it: with last at 250,
        // the store holds 251 or 252 keys.
        EXPECT_GE(prefs->size(), static_cast<std::size_t>(last + 1));
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << last + 1 << " acknowledged writes lost";
    RawDatabase raw(file);
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
    // SQLite records WAL mode in the database file, so this separate connection reports the mode
    // the store chose.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

}  // namespace
}  // namespace engine

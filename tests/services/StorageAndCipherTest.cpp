/*
 * Checks two services end to end: CryptographManager, which turns text into Base64 and back under
 * a 32-byte key, and SaveLoadManager, which writes object graphs and strings to files in one
 * folder. The cipher tests build managers with the default key or a second one and compare
 * lengths, results and refusal messages. The storage tests share a fixture with a temporary folder
 * and a log, and a sample response that mixes empty and absent fields. Failures are expected as
 * exceptions, except in string loading, where a missing file or another graph gives a value or
 * nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "announcements/NotifData.h"
#include "platform/core/Log.h"
#include "services/CryptographManager.h"
#include "services/SaveLoadManager.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

TEST(CryptographManagerTest, EncryptsToBase64BlocksAndBack) {
    CryptographManager cipher;  // the build's key
    struct Case {
        std::string text;
        std::size_t base64;
    };
    // A text that already fills its blocks still gains one of padding: 0 bytes become 16, or 24
    // Base64 characters; 16 become 32, or 44; 100 become 112, or 152. The accented text is 10
    // characters but 18 bytes, so it needs two blocks.
    for (const Case& c :
         std::vector<Case>{{"", 24}, {"0123456789abcdef", 44}, {"Ünïcødé 動物", 44}, {std::string(100, 'x'), 152}}) {
        const std::string encrypted = cipher.Encrypt(c.text);
        EXPECT_EQ(encrypted.size(), c.base64) << c.text;
        EXPECT_EQ(cipher.Decrypt(encrypted), c.text);
    }
    // Another key cannot read it back.
    CryptographManager other("abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_THROW(other.Decrypt(cipher.Encrypt("0123456789abcdef")), CryptoError);
}

TEST(CryptographManagerTest, BadInputFailsAndAWrongKeyIsRefused) {
    CryptographManager cipher;
    const std::string good = cipher.Encrypt("hello");
    // "QUJD" is well-formed Base64 but holds 3 bytes, the 20-character prefix holds 15, and the
    // appended "AAAA" puts data after the closing "=" signs.
    for (const std::string& bad :
         {std::string("not base64!"), std::string("QUJD"), good.substr(0, 20), good + "AAAA", std::string("")}) {
        EXPECT_THROW(cipher.Decrypt(bad), CryptoError) << bad;
    }
    EXPECT_THROW(CryptographManager("short"), std::invalid_argument);
    EXPECT_THROW(CryptographManager(std::string(33, 'k')), std::invalid_argument);
    try {
        CryptographManager("0123456789012345678901234567890");
    } catch (const std::invalid_argument& refused) {
        EXPECT_EQ(std::string(refused.what()).find("0123456789"), std::string::npos);  // the key is not repeated
    }
}

// Each input is refused by one rule alone, and the error names that rule.
TEST(CryptographManagerTest, EachRefusalSaysWhichCheckRefused) {
    CryptographManager cipher;
    const std::string good = cipher.Encrypt("hello");  // 24 characters: one block
    CryptographManager other("abcdefghijklmnopqrstuvwxyz012345");
    // Encrypt takes bytes that are not UTF-8 without complaint; the encoding is checked in
    // Decrypt, after the padding, so these two reach that last check.
    const std::string overlong = other.Encrypt("\xC0\xAF");       // decrypts under `other` to an overlong '/'
    const std::string surrogate = other.Encrypt("\xED\xA0\x80");  // and to a UTF-16 surrogate
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The texts are sized to pass the checks before the one they aim at: "QUJD", 19 letters and
    // "!" make 24 characters, a multiple of 4.
    const Case cases[] = {
        {"Base64 of length 4k+1", good + "A", "not a multiple of 4"},
        {"a character outside the alphabet", "QUJD" + std::string(19, 'A') + "!", "not Base64"},
        {"whole Base64 but not whole blocks", "QUJDRA==", "whole number of 16-byte blocks"},
        {"a block under another key", good, "padding"},
        {"an overlong form in the result", overlong, "not UTF-8"},
        {"a surrogate in the result", surrogate, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)other.Decrypt(c.text);
            ADD_FAILURE() << "not refused";
        } catch (const CryptoError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos) << refused.what();
        }
    }
    // 31 and 33 sit on either side of the accepted length; 16 shows that one cipher block is not
    // enough for a key.
    for (const std::size_t length : {0u, 16u, 31u, 33u, 64u}) {
        SCOPED_TRACE(length);
        try {
            CryptographManager refused(std::string(length, 'k'));
            ADD_FAILURE() << "a key of " << length << " bytes was taken";
        } catch (const std::invalid_argument& refused) {
            EXPECT_NE(std::string(refused.what()).find("must be 32 bytes"), std::string::npos) << refused.what();
        }
    }
    // A key of 32 bytes that is 30 characters of text (two of them two bytes each) is one.
    EXPECT_NO_THROW(CryptographManager(std::string(28, 'k') + "\xC3\xA9\xC3\xA9"));
}

class SaveLoadManagerTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run in parallel out of each other's files.
    fs::path folder = fs::temp_directory_path() /
        ("faunix-storage-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Log log;
    // Process ids are reused, so a folder left by an aborted run is cleared first.
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    SaveLoadManager storage() { return SaveLoadManager(folder.string(), &log); }
};

// The first entry mixes empty strings, set fields and unset ones, the second leaves its texts
// unset, and the response's own messages stay unset too. A format that merged empty with absent
// would fail on this sample.
NotifResponseData cacheSample() {
    NotifResponseData list;
    list.code = 200;
    list.success = true;
    NotifData a;
    a.id = "2026-01-012026-12-31Lion";
    a.title = "Lion";
    a.first_spawn_at = "";  // empty, not absent
    a.messages = std::vector<std::string>{"one", ""};
    a.alreadySpawned = true;
    NotifData b;  // every text absent
    list.data = std::vector<NotifData>{a, b};
    return list;
}

TEST_F(SaveLoadManagerTest, GivesBackEveryFieldAbsentOnesIncluded) {
    SaveLoadManager s = storage();
    s.SaveData("cache.mb", cacheSample());
    const std::optional<NotifResponseData> back = s.LoadData<NotifResponseData>("cache.mb");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, 200);
    EXPECT_FALSE(back->messages);
    ASSERT_TRUE(back->data);
    ASSERT_EQ(back->data->size(), 2u);
    const NotifData& a = (*back->data)[0];
    EXPECT_EQ(a.id, "2026-01-012026-12-31Lion");
    EXPECT_EQ(a.first_spawn_at, "");
    EXPECT_FALSE(a.url);
    EXPECT_EQ(a.messages, (std::vector<std::string>{"one", ""}));
    EXPECT_TRUE(a.alreadySpawned);
    const NotifData& b = (*back->data)[1];
    EXPECT_FALSE(b.id || b.title || b.first_spawn_at || b.messages || b.image);
    EXPECT_FALSE(b.alreadySpawned);
}

TEST_F(SaveLoadManagerTest, AFailedWriteKeepsTheOldFileAndTellsTheCaller) {
    SaveLoadManager s = storage();
    s.SaveData("cache.mb", cacheSample());
    const auto before = fs::file_size(folder / "cache.mb");
    fs::create_directories(folder / "blocked");
    // The file inside keeps the folder from being empty, so it cannot be deleted or replaced as an
    // empty one might be.
    std::ofstream(folder / "blocked" / "x") << "a folder in the way";
    EXPECT_THROW(s.SaveData("blocked", cacheSample()), StorageError);  // a folder stands at the target
    // SaveData does not create missing parent folders; the listing below would also show a new
    // "missing" folder.
    EXPECT_THROW(s.SaveData("missing/cache.mb", cacheSample()), StorageError);
    EXPECT_EQ(fs::file_size(folder / "cache.mb"), before);
    std::vector<std::string> left;  // no temporary file stays behind
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"blocked", "cache.mb"}));
}

TEST_F(SaveLoadManagerTest, ReadErrorsReachTheCaller) {
    SaveLoadManager s = storage();
    std::ofstream(folder / "garbage.mb", std::ios::binary) << "not a graph";
    s.SaveStringData("text.mb", std::string("hello"));
    struct Case {
        const char* file;
        StorageError::Kind kind;
    };
    // The three kinds separate a file that cannot be opened, bytes that are no graph, and a valid
    // graph whose root is a string instead of the requested type.
    for (const Case& c : {Case{"absent.mb", StorageError::Kind::File}, Case{"garbage.mb", StorageError::Kind::Format},
                          Case{"text.mb", StorageError::Kind::Type}}) {
        try {
            s.LoadData<NotifResponseData>(c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.file << ": " << error.what();
        }
    }
}

TEST_F(SaveLoadManagerTest, StringsRoundTripAndOtherGraphsReadAsAbsent) {
    SaveLoadManager s = storage();
    s.SaveStringData("text.mb", std::string("héllo"));
    EXPECT_EQ(s.LoadStringData("text.mb"), "héllo");
    // The manager remembers the string it loaded last, so this result depends on the load just
    // before it.
    EXPECT_EQ(s.LoadStringData("missing.mb"), "héllo");  // the last string stays
    EXPECT_TRUE(log.contains("not found!!"));
    s.SaveData("graph.mb", cacheSample());
    // Here a graph of another type gives no value, neither the remembered string nor the Type
    // error that LoadData throws.
    EXPECT_FALSE(s.LoadStringData("graph.mb"));
}

}  // namespace
}  // namespace faunix

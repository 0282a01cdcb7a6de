/*
 * Tests writing, moving and reading whole files through the engine's file helpers. Each test works
 * in a folder of its own and checks two things after a write or move: the content of the target
 * and the list of names in the folder, where a forgotten temp file would show up.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder and removes it afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = fs::temp_directory_path() /
              ("faunix-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; leftovers would
        // upset the checks on entries().
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Names directly inside the folder, not those in subfolders. A set makes the comparison
    // independent of the order in which the directory is listed.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(FilesTest, WriteAtomicReplacesTheWholeContentAndLeavesNoTempFile) {
    const fs::path target = dir / "progress.json";
    std::string error;
    ASSERT_TRUE(engine::files::writeAtomic(target, std::string(10000, 'x'), &error)) << error;

    // Five bytes over 10000, so any remainder of the old content would show. The zeros, one of
    // them last, and 255 check that bytes are not treated as text.
    const std::vector<std::uint8_t> shorter = {0, 1, 2, 255, 0};
    ASSERT_TRUE(engine::files::writeAtomic(target, shorter, &error)) << error;

    EXPECT_EQ(engine::files::readAll(target), shorter);
    EXPECT_EQ(entries(), std::set<std::string>{"progress.json"});

    ASSERT_TRUE(engine::files::writeAtomic(target, std::string_view("lion\n"), &error)) << error;
    EXPECT_EQ(engine::files::readText(target), "lion\n");
    EXPECT_EQ(entries(), std::set<std::string>{"progress.json"});
}

TEST_F(FilesTest, WriteAtomicFailsCleanly) {
    std::string error;
    // The parent folder does not exist, and the write must fail without creating it.
    EXPECT_FALSE(engine::files::writeAtomic(dir / "missing" / "card.txt", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(entries().empty());

    // A folder standing where the file should go: the rename fails and the temp file goes away.
    fs::create_directories(dir / "taken" / "inside");
    // Emptied so that the message from the first failure cannot satisfy the check after the
    // second.
    error.clear();
    EXPECT_FALSE(engine::files::writeAtomic(dir / "taken", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

TEST_F(FilesTest, MoveIntoPlaceCommitsATempFile) {
    const fs::path temp = dir / "pack.part";
    const fs::path target = dir / "pack.bin";
    // The target already exists, so the move has to replace it, not just rename into a free place.
    ASSERT_TRUE(engine::files::writeAtomic(target, std::string_view("old")));
    ASSERT_TRUE(engine::files::writeAtomic(temp, std::string_view("new pack")));

    std::string error;
    ASSERT_TRUE(engine::files::moveIntoPlace(temp, target, &error)) << error;
    EXPECT_EQ(engine::files::readText(target), "new pack");
    EXPECT_EQ(entries(), std::set<std::string>{"pack.bin"});

    // A move whose source is missing must leave the earlier target as it was.
    EXPECT_FALSE(engine::files::moveIntoPlace(dir / "never-written", target, &error));
    EXPECT_EQ(engine::files::readText(target), "new pack");
}

TEST_F(FilesTest, ReadGivesNothingForMissingFilesAndFolders) {
    EXPECT_EQ(engine::files::readAll(dir / "absent"), std::nullopt);
    EXPECT_EQ(engine::files::readText(dir), std::nullopt);

    // An empty file reads as an empty string, distinct from the nullopt given for a missing file
    // or a folder. A default string_view also has a null data pointer, so this covers writing zero
    // bytes from null.
    ASSERT_TRUE(engine::files::writeAtomic(dir / "empty", std::string_view()));
    EXPECT_EQ(engine::files::readText(dir / "empty"), "");
}

}  // namespace

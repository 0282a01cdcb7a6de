/*
 * Tests whole-file reads, atomic writes, renames into place, read-only mappings and folder copies
 * on a real file system. Each test works in its own temporary folder, and many list that folder
 * afterwards, since a stray temporary file is as much a failure as wrong content. Two rules run
 * through the tests: a failed write or move leaves what stood at the target as it was, and a
 * missing file is told apart from an empty one.
 */
#include "platform/io/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh, empty folder in `dir` and deletes it afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
            ("faunix-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        // An earlier run that died before TearDown may have left a folder under the same name, and
        // its entries would upset the listings.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Names of the direct children of `dir`, without descending. Being a set, it compares equal
    // whatever order the directory is read in.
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

    // Shorter than the 10000 bytes before it, so any old tail would show; the zero bytes and 255
    // show that content is not cut or changed as text.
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
    // The parent folder does not exist, and the write must not create it: the listing below stays
    // empty.
    EXPECT_FALSE(engine::files::writeAtomic(dir / "missing" / "card.txt", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(entries().empty());

    // A folder standing where the file should go: the rename fails and the temp file goes away.
    fs::create_directories(dir / "taken" / "inside");
    // Cleared so that the check below sees the message of this call, not the one left from the
    // first failure.
    error.clear();
    EXPECT_FALSE(engine::files::writeAtomic(dir / "taken", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

TEST_F(FilesTest, MoveIntoPlaceCommitsATempFile) {
    const fs::path temp = dir / "pack.part";
    const fs::path target = dir / "pack.bin";
    ASSERT_TRUE(engine::files::writeAtomic(target, std::string_view("old")));
    ASSERT_TRUE(engine::files::writeAtomic(temp, std::string_view("new pack")));

    std::string error;
    ASSERT_TRUE(engine::files::moveIntoPlace(temp, target, &error)) << error;
    EXPECT_EQ(engine::files::readText(target), "new pack");
    EXPECT_EQ(entries(), std::set<std::string>{"pack.bin"});

    // With no source to move, the call fails and the target from the earlier move must survive.
    EXPECT_FALSE(engine::files::moveIntoPlace(dir / "never-written", target, &error));
    EXPECT_EQ(engine::files::readText(target), "new pack");
}

TEST_F(FilesTest, ReadGivesNothingForMissingFilesAndFolders) {
    EXPECT_EQ(engine::files::readAll(dir / "absent"), std::nullopt);
    // `dir` exists but is a folder, so there is no content to give.
    EXPECT_EQ(engine::files::readText(dir), std::nullopt);

    ASSERT_TRUE(engine::files::writeAtomic(dir / "empty", std::string_view()));
    // An empty file is a successful read of an empty string, not `nullopt`.
    EXPECT_EQ(engine::files::readText(dir / "empty"), "");
}

TEST_F(FilesTest, AMappedFileKeepsItsContentWhenReleasedOrReplaced) {
    // 20603 bytes: five full pages and a partial sixth where pages are 4096 bytes.
    std::vector<std::uint8_t> content(5 * 4096 + 123);
    // `i * 7` alone repeats every 256 bytes, so all pages would look alike. Adding `i / 4096` sets
    // them apart: offset 0 gives 0, while offset 4096 gives 28672 + 1, which is 1 as a byte.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    const fs::path file = dir / "pack";
    ASSERT_TRUE(engine::files::writeAtomic(file, content));

    std::string error;
    auto mapped = engine::files::MappedFile::open(file, &error);
    ASSERT_TRUE(mapped) << error;
    const auto bytes = mapped->bytes();
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin(), content.end()));

    // Pages let go are read again from the file, the same bytes; a part off the mapping is ignored.
    mapped->release(bytes.subspan(100, 3 * 4096));
    mapped->release(bytes);
    // This span points into the vector, not into the mapping, and so must have no effect.
    mapped->release(std::span<const std::uint8_t>(content));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin(), content.end()));

    // A file replaced by rename leaves the mapping on what it was made from.
    ASSERT_TRUE(engine::files::writeAtomic(file, std::string_view("other")));
    { engine::files::MappedPart part(mapped, bytes.subspan(4096, 2 * 4096)); }
    // The part has gone out of scope by now, and the path already names the new file, yet the
    // mapping must still show the old bytes.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin(), content.end()));
    EXPECT_EQ(engine::files::readText(file), "other");
}

TEST_F(FilesTest, MappingGivesNothingForMissingFilesAndFoldersAndNoBytesForAnEmptyFile) {
    std::string error;
    EXPECT_FALSE(engine::files::MappedFile::open(dir / "absent", &error));
    // The message has to name the path that could not be opened.
    EXPECT_NE(error.find("absent"), std::string::npos);
    EXPECT_FALSE(engine::files::MappedFile::open(dir));

    ASSERT_TRUE(engine::files::writeAtomic(dir / "empty", std::string_view()));
    auto empty = engine::files::MappedFile::open(dir / "empty");
    // An empty file still gives a mapping object; it just has no bytes. Only a failed open gives
    // nothing.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes().empty());
}

}  // namespace

// A copy counts as complete when its size matches the source, so the cases differ in size:
// missing, cut off, empty, and equal in size with other content.
TEST_F(FilesTest, CopyTreeRepairsCutOffCopiesAndClearsLeftovers) {
    const fs::path from = dir / "package", to = dir / "run";
    const std::string whole(100'000, 'w');
    ASSERT_TRUE(fs::create_directories(from / "info"));
    ASSERT_TRUE(engine::files::writeAtomic(from / "a.txt", whole));
    ASSERT_TRUE(engine::files::writeAtomic(from / "info" / "cut.txt", whole));
    ASSERT_TRUE(engine::files::writeAtomic(from / "info" / "empty.txt", whole));
    ASSERT_TRUE(engine::files::writeAtomic(from / "info" / "same.txt", whole));
    ASSERT_TRUE(fs::create_directories(to / "info"));
    // What an interrupted first start leaves: a cut-off copy, an empty one, a temporary file.
    ASSERT_TRUE(engine::files::writeAtomic(to / "info" / "cut.txt", whole.substr(0, 4096)));
    ASSERT_TRUE(engine::files::writeAtomic(to / "info" / "empty.txt", std::string_view()));
    ASSERT_TRUE(engine::files::writeAtomic(to / "info" / ".cut.txt.tmp.Ab12Cd", std::string_view("half")));
    // As long as the source but filled with 's' instead of 'w', so the content tells whether the
    // copy was overwritten.
    ASSERT_TRUE(engine::files::writeAtomic(to / "info" / "same.txt", std::string(100'000, 's')));
    ASSERT_TRUE(engine::files::writeAtomic(to / "info" / "mine.txt", std::string_view("the run's own")));

    std::vector<std::string> reported;
    const engine::files::TreeCopy copy =
        engine::files::copyTree(from, to, [&](const fs::path& file) { reported.push_back(file.filename().string()); });
    EXPECT_TRUE(copy.errors.empty());
    // a.txt was missing, cut.txt had 4096 of 100000 bytes, and empty.txt had none.
    EXPECT_EQ(copy.copied, 3);
    // Only same.txt counts as kept; mine.txt has no counterpart in the source and is not counted.
    EXPECT_EQ(copy.kept, 1);
    // The order in which a directory is walked is unspecified, so the names are sorted before
    // comparing.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"a.txt", "cut.txt", "empty.txt"}));
    for (const char* name : {"a.txt", "info/cut.txt", "info/empty.txt"})
        EXPECT_EQ(engine::files::readText(to / name), whole) << name;
    EXPECT_EQ(engine::files::readText(to / "info" / "same.txt"), std::string(100'000, 's'));  // same size: kept
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(to / "info")) left.insert(entry.path().filename().string());
    // The temporary leftover is gone, while mine.txt, which the source does not know, stays.
    EXPECT_EQ(left, (std::set<std::string>{"cut.txt", "empty.txt", "same.txt", "mine.txt"}));

    EXPECT_FALSE(engine::files::copyWhole(dir / "missing", to / "x"));
    EXPECT_FALSE(fs::exists(to / "x"));
    const engine::files::TreeCopy again = engine::files::copyTree(from, to);
    EXPECT_EQ(again.copied, 0);
    // Now all four source files have a copy of the right size, so a second run copies nothing.
    EXPECT_EQ(again.kept, 4);
}

// First-start copies and stored preferences under hard kills: a child process copies the desktop
// resources and commits preferences, reporting each commit on a pipe; the parent kills it after a
// seeded number of reports, restarts (copies again as the next start would) and checks that every
// committed value is there and every copy is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "platform/core/Application.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
            ("faunix-crash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static fs::path resources() { return App::defaultAssetsFolder() / "StreamingAssets" / "Resources"; }

    // Every file under `from` has a byte-identical copy under `to`, and `to` holds nothing else.
    static void expectWholeCopies(const fs::path& from, const fs::path& to) {
        std::vector<std::string> sources, copies;
        for (const auto& entry : fs::recursive_directory_iterator(from))
            if (entry.is_regular_file()) {
                const fs::path relative = entry.path().lexically_relative(from);
                sources.push_back(relative.string());
                EXPECT_EQ(engine::files::readAll(to / relative), engine::files::readAll(entry.path())) << relative;
            }
        for (const auto& entry : fs::recursive_directory_iterator(to))
            if (entry.is_regular_file()) copies.push_back(entry.path().lexically_relative(to).string());
        std::sort(sources.begin(), sources.end());
        std::sort(copies.begin(), copies.end());
        EXPECT_EQ(copies, sources);
    }

    fs::path dir;
};

TEST_F(DataFolderTest, AStartRepairsTheCopiesAnInterruptedFirstStartCutOff) {
    const fs::path copies = dir / "data" / "StreamingAssets" / "Resources";
    {
        AppOptions options;
        options.dataFolder = dir;
        App first(options);
    }
    expectWholeCopies(resources(), copies);
    // A kill during the copy leaves a cut-off file, an empty one and a temporary file.
    const fs::path english = copies / "info" / "LanguageDataenglish.txt";
    const std::string text = *engine::files::readText(english);
    ASSERT_TRUE(engine::files::writeAtomic(english, text.substr(0, text.size() / 3)));
    ASSERT_TRUE(engine::files::writeAtomic(copies / "info" / "koreanFlag.vorn", std::string_view()));
    ASSERT_TRUE(
        engine::files::writeAtomic(copies / "info" / ".LanguageDatathai.txt.tmp.x1Y2z3", std::string_view("cut")));

    AppOptions options;
    options.dataFolder = dir;
    App restarted(options);
    expectWholeCopies(resources(), copies);
}

TEST_F(DataFolderTest, AStartRemovesWhatKilledRunsLeftAndNothingElse) {
    const fs::path sound = dir / "data" / "StreamingAssets" / "Resources" / "sound";
    const fs::path recordings = dir / "cache" / "recordings";
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    fs::create_directories(outside);
    for (const fs::path& folder : {sound, recordings, dir / "persistent" / "notif"}) fs::create_directories(folder);
    const std::vector<fs::path> leftovers{
        dir / "persistent" / "notif" / ".not.mb.tmp.a1B2c3",
        dir / "persistent" / ".prefs.json.tmp.Zz9Yy8",
        sound / ".vo_korean_3rdgrade.download.part.Q1w2E3",
        sound / "vo_korean_pre-school.download",
        recordings / "recording_12.mp4",
        recordings / ".recording_40.mp4.tmp.AbCdEf",
    };
    const std::vector<fs::path> kept{
        dir / "persistent" / "notif" / "not.mb",
        dir / "persistent" / ".tmp.",             // too short for one of our temporary names
        dir / "persistent" / "notes.tmp.a1B2c3",  // no leading dot
        sound / "vo_korean_3rdgrade",
        sound / "other.download",
        recordings / "notes.txt",
        outside / ".secret.tmp.a1B2c3",  // reached only through a link
    };
    for (const fs::path& file : leftovers) ASSERT_TRUE(engine::files::writeAtomic(file, std::string_view("x"))) << file;
    for (const fs::path& file : kept) ASSERT_TRUE(engine::files::writeAtomic(file, std::string_view("x"))) << file;
    fs::create_directory_symlink(outside, dir / "persistent" / "linked");
    {
        AppOptions options;
        options.dataFolder = dir;
        App restarted(options);
    }
    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    fs::remove_all(outside);
}

// The child's work: copy the resources, committing one preference per file copied and then more,
// writing one byte to `report` after each commit. Never returns.
[[noreturn]] void childRun(const fs::path& database, const fs::path& copies, int report, int firstValue) {
    std::string error;
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::open(database, &error);
    if (!prefs) ::_exit(3);
    int next = firstValue;
    auto commit = [&] {
        prefs->setInt("value" + std::to_string(next), next);
        const char mark = 'c';
        if (::write(report, &mark, 1) != 1) ::_exit(4);
        ++next;
    };
    engine::files::copyTree(App::defaultAssetsFolder() / "StreamingAssets" / "Resources", copies,
                            [&](const fs::path&) { commit(); });
    for (int i = 0; i < 50; ++i) commit();
    ::_exit(0);
}

TEST_F(DataFolderTest, KillsDuringCopiesAndPreferenceWritesLoseNothingCommitted) {
    const fs::path database = dir / "prefs.db";
    const fs::path copies = dir / "copies";
    std::mt19937 random(20261223);
    int committed = 0;  // values 0 .. committed-1 have been reported as committed
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(copies);  // every round is a first start for the copies
        const int killAfter = std::uniform_int_distribution<int>(0, 40)(random);

        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            childRun(database, copies, pipeEnds[1], committed);
        }
        ::close(pipeEnds[1]);
        int reports = 0;
        char mark = 0;
        while (reports < killAfter && ::read(pipeEnds[0], &mark, 1) == 1) ++reports;
        ::kill(child, SIGKILL);
        while (::read(pipeEnds[0], &mark, 1) == 1) ++reports;  // commits reported before the kill landed
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        committed += reports;

        // The restart: the next start copies what is missing or cut off, and reads the preferences.
        const engine::files::TreeCopy repair = engine::files::copyTree(resources(), copies);
        EXPECT_TRUE(repair.errors.empty());
        expectWholeCopies(resources(), copies);
        std::string error;
        std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::open(database, &error);
        ASSERT_TRUE(prefs) << error;
        for (int value = 0; value < committed; ++value)
            ASSERT_EQ(prefs->getInt("value" + std::to_string(value), -1), value) << "value " << value;
        // A commit under way when the kill landed may be there too; the next child starts after it.
        while (prefs->hasKey("value" + std::to_string(committed))) ++committed;
    }
}

}  // namespace
}  // namespace faunix

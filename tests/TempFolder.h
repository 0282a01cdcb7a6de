#pragma once
// The suite's temporary folders: one fresh folder per use, named after the test (and the process,
// so parallel runs of the suite do not meet), removed when its TempFolder goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace faunix::testing {

// A new, empty folder "faunix-TAG-SUITE-TEST-PID-N" under the system's temporary folder.
inline std::filesystem::path freshTestFolder(const std::string& tag) {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info ? std::string(info->test_suite_name()) + "-" + info->name() : "x";
    std::string name =
        "faunix-" + tag + "-" + test + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests name themselves "Suite/Test/0"
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Removes a test folder, read-only parts included; never fails.
inline void removeTestFolder(const std::filesystem::path& dir) {
    if (dir.empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& tag = "test") : path(freshTestFolder(tag)) {}
    ~TempFolder() { removeTestFolder(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace faunix::testing

#pragma once
// A fresh folder under the test temp directory, removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace engine::testing_support {

struct MediaTestFolder {
    std::filesystem::path path;
    MediaTestFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "media-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~MediaTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace engine::testing_support

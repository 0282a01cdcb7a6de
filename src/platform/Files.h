#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// Writes the whole file or nothing: temp file in the same folder, fsync, rename over the target,
// fsync the folder. On failure the target is untouched and no temp file is left behind.
bool writeAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 std::string* error = nullptr);
bool writeAtomic(const std::filesystem::path& target, std::string_view text, std::string* error = nullptr);

// Commits a finished temp file (which must live in the target's folder): fsync it, rename it over
// the target, fsync the folder. If the rename fails the temp file is removed.
bool moveIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target,
                   std::string* error = nullptr);

// The whole content of a regular file; nullopt if it cannot be opened or read (or is not a file).
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& file);
std::optional<std::string> readText(const std::filesystem::path& file);

}  // namespace engine::files

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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

// Copies one file whole or not at all: into a temporary file beside the target, fsync, rename over
// the target, fsync the folder (the target's folder must exist). A copy cut off by a crash never
// takes the target's name.
bool copyWhole(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

// Whether `copy` is a regular file of the same size as the regular file `source`. A copy of
// another size is a damaged or older one: treat it as missing.
bool sameSize(const std::filesystem::path& source, const std::filesystem::path& copy);

struct TreeCopy {
    int copied = 0;  // files written
    int kept = 0;    // copies already there, of their source's size
    std::vector<std::string> errors;
};

// Brings every regular file under `from` to the same place under `to` (folders made as needed):
// a file is copied with copyWhole unless a copy of the same size is there. Temporary files that an
// interrupted copy or write left in those folders are removed. `copied`, when given, is called
// after each file written.
TreeCopy copyTree(const std::filesystem::path& from, const std::filesystem::path& to,
                  const std::function<void(const std::filesystem::path&)>& copied = {});

// Whether a file name is one of the temporary names writeAtomic, copyWhole and the web's
// downloads give their files while they are written (".NAME.tmp.XXXXXX", ".NAME.part.XXXXXX").
bool isTemporaryName(std::string_view name);

// Removes every regular file with a temporary name (isTemporaryName) under `folder`, through its
// subfolders but never through a link out of it. Returns how many were removed.
std::size_t removeTemporaries(const std::filesystem::path& folder);

// The whole content of a regular file; nullopt if it cannot be opened or read (or is not a file).
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& file);
std::optional<std::string> readText(const std::filesystem::path& file);

// A regular file mapped read-only into memory. Its pages are read from the file when they are
// first touched and the system may drop them again, so a large file of which only parts are read
// (a pack of sound clips, say) costs memory for those parts only, not for the whole file. Files of
// ours are replaced by rename (writeAtomic, copyWhole, downloads), which leaves a mapping on the
// content it was made from; a file cut short in place under a mapping would fault on access.
class MappedFile {
public:
    // Nothing (and *error) when the file cannot be opened, is not a regular file or cannot be mapped.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& file, std::string* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {start, length}; }
    // Lets the system take back the pages that lie wholly inside `part` (a part of bytes()): they
    // leave this process's memory and are read from the file again if touched again. For bytes
    // read once, such as a clip that has decoded.
    void release(std::span<const std::uint8_t> part) const;

private:
    MappedFile(const std::uint8_t* first, std::size_t size) : start(first), length(size) {}
    const std::uint8_t* start;
    std::size_t length;
};

// A part of a mapped file, kept alive as long as it is held; its pages are released
// (MappedFile::release) when it goes, while the file stays mapped for its other users.
class MappedPart {
public:
    MappedPart(std::shared_ptr<const MappedFile> file, std::span<const std::uint8_t> part)
        : mapped(std::move(file)), bytes(part) {}
    ~MappedPart() { mapped->release(bytes); }
    MappedPart(const MappedPart&) = delete;
    MappedPart& operator=(const MappedPart&) = delete;

private:
    std::shared_ptr<const MappedFile> mapped;
    std::span<const std::uint8_t> bytes;
};

}  // namespace engine::files

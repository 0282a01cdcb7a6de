/*
 * Writes, copies, reads and maps files through POSIX calls. New content goes to a temporary file
 * in the target's own folder, is flushed and then renamed over the target, and the folder is
 * flushed last; that order keeps a crash from leaving a half-written file under the target's name.
 * The tree copy builds on the single-file copy and also clears temporary files left by interrupted
 * runs. Failures come back as return values, with a message where the caller gave a place for it,
 * and errno is saved before clean-up calls that could overwrite it.
 */
#include "platform/io/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {
namespace {

namespace fs = std::filesystem;

// Returns false in every case, so a caller can report and return in one statement. An errorNumber
// of 0 means no system cause, and the message goes out without strerror's text.
bool fail(std::string* error, std::string message, int errorNumber) {
    if (error) {
        if (errorNumber != 0) {
            message += ": ";
            message += std::strerror(errorNumber);
        }
        *error = std::move(message);
    }
    return false;
}

// A bare name such as "a.txt" has an empty parent path, which open and mkstemp could not use as a
// folder; "." stands for the current one.
fs::path folderOf(const fs::path& file) {
    fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// One write may take only part of the data: if 60 of 100 bytes go out, the next turn offers the
// other 40. A signal before any byte was written (EINTR) just repeats the call. On false, errno
// still holds the cause for the caller.
bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool syncFile(const fs::path& file, std::string* error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, "Cannot open " + file.string(), errno);
    bool ok = ::fsync(fd) == 0;
    // close may change errno, so fsync's cause is kept first.
    int syncErrno = errno;
    ::close(fd);
    return ok || fail(error, "Cannot flush " + file.string(), syncErrno);
}

bool syncFolder(const fs::path& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, "Cannot open folder " + folder.string(), errno);
    // EINVAL: the file system has no notion of syncing a folder; the rename is as durable as it gets.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    int syncErrno = errno;
    ::close(fd);
    return ok || fail(error, "Cannot flush folder " + folder.string(), syncErrno);
}

}  // namespace

// The content is flushed before the rename; the other way round, a crash could leave the target's
// name on data that never reached the disk.
bool moveIntoPlace(const fs::path& temp, const fs::path& target, std::string* error) {
    if (!syncFile(temp, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int renameErrno = errno;
        ::unlink(temp.c_str());
        return fail(error, "Cannot move " + temp.string() + " to " + target.string(), renameErrno);
    }
    // The new content already has the target's name here; this flush makes the folder's changed
    // entry durable.
    return syncFolder(folderOf(target), error);
}

namespace {

// Writes a temporary file beside the target with `fill`, flushes it and renames it over the
// target; on any failure the temporary file goes and the target is untouched. `fill` returns false
// with errno set when it fails.
bool writeWhole(const fs::path& target, mode_t mode, const std::function<bool(int fd)>& fill, std::string* error) {
    const fs::path folder = folderOf(target);
    // For "/a/b.json" this is "/a/.b.json.tmp.XXXXXX". Sharing the target's folder keeps the
    // rename within one file system, and isTemporaryName relies on this shape to find leftovers.
    // mkstemp puts the real name into the string in place of the six X.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp.XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail(error, "Cannot create a temporary file in " + folder.string(), errno);
    const fs::path temp = pattern;
    ::fchmod(fd, mode);  // mkstemp makes the file private to us

    bool ok = fill(fd);
    // Read straight after fill, because fsync, close and unlink below may each set errno.
    int writeErrno = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        writeErrno = errno;
    }
    // close runs whatever happened before, so the descriptor is not leaked. Its own error counts
    // as a failed write, since some file systems report one only here, but it does not replace an
    // earlier cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, "Cannot write " + temp.string(), writeErrno);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        return fail(error, "Cannot replace " + target.string(), renameErrno);
    }
    return syncFolder(folder, error);
}

}  // namespace

bool writeAtomic(const fs::path& target, std::span<const std::uint8_t> bytes, std::string* error) {
    // The target's mode, or the usual one for new files.
    struct stat existing {};
    // The mask drops the file type bits: 0100600 becomes 0600. fchmod ignores the umask, so a new
    // file gets exactly 0644.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    return writeWhole(
        target, mode, [&](int fd) { return writeFully(fd, bytes.data(), bytes.size()); }, error);
}

bool copyWhole(const fs::path& from, const fs::path& to, std::string* error) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return fail(error, "Cannot open " + from.string(), errno);
    struct stat info {};
    // The open descriptor is examined, not the path, so the check and the copy concern the same
    // file even if the name is replaced meanwhile.
    const bool statted = ::fstat(source, &info) == 0;
    // Stays 0 when the source is merely not a regular file, so that no unrelated system text is
    // added.
    const int statErrno = statted ? 0 : errno;
    if (!statted || !S_ISREG(info.st_mode)) {
        ::close(source);
        return fail(error, "Cannot copy " + from.string() + ", not a file", statErrno);
    }
    // The copy takes the source's permission bits, without set-user-ID, set-group-ID or sticky.
    const bool copied = writeWhole(
        to, info.st_mode & 0777,
        [source](int fd) {
            std::uint8_t buffer[64 * 1024];
            // Reads to the end of the file instead of trusting the size from fstat.
            for (;;) {
                const ssize_t got = ::read(source, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                // 0 is the end of the file and success; a negative count is failure, with errno
                // left for writeWhole to report.
                if (got <= 0) return got == 0;
                if (!writeFully(fd, buffer, static_cast<std::size_t>(got))) return false;
            }
        },
        error);
    ::close(source);
    return copied;
}

// Compares lengths, not bytes. An error on either side gives false, which makes copyTree copy the
// file again.
bool sameSize(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec) || !fs::is_regular_file(source, ec)) return false;
    const auto copySize = fs::file_size(copy, ec);
    if (ec) return false;
    const auto sourceSize = fs::file_size(source, ec);
    return !ec && copySize == sourceSize;
}

bool isTemporaryName(std::string_view name) {
    // "." + NAME + ".tmp." or ".part." + six characters from mkstemp.
    if (name.size() < 1 + 1 + 5 + 6 || name.front() != '.') return false;
    const std::string_view stem = name.substr(0, name.size() - 6);
    return stem.ends_with(".tmp.") || stem.ends_with(".part.");
}

std::size_t removeTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    // The iterator does not follow links to folders, so nothing outside `folder` is touched.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry that cannot be examined or removed is passed over while
        // the walk goes on.
        std::error_code entryError;
        // is_regular_file follows links and would accept a link to a file; the second test leaves
        // such links alone.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        if (!isTemporaryName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

TreeCopy copyTree(const fs::path& from, const fs::path& to, const std::function<void(const fs::path&)>& copied) {
    TreeCopy result;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        result.errors.push_back("Cannot create " + to.string() + ": " + ec.message());
        return result;
    }
    // Clears one folder without descending. The walk below calls it for each target subfolder as
    // it reaches the matching source folder.
    auto clearTemporaries = [&](const fs::path& folder) {
        std::error_code listError;
        for (fs::directory_iterator it(folder, listError), end; !listError && it != end; it.increment(listError))
            if (isTemporaryName(it->path().filename().string()) && it->is_regular_file(listError))
                fs::remove(it->path(), listError);
    };
    clearTemporaries(to);
    fs::recursive_directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // With `from` as "/a" and an entry "/a/x/y.txt", this gives "x/y.txt", placed under `to`.
        // The walk reaches a folder before its contents, so the target folder has been made by the
        // time its files come.
        const fs::path relative = it->path().lexically_relative(from);
        const fs::path target = to / relative;
        std::error_code entryError;
        if (it->is_directory(entryError)) {
            fs::create_directories(target, entryError);
            if (entryError)
                result.errors.push_back("Cannot create " + target.string() + ": " + entryError.message());
            else
                clearTemporaries(target);
            continue;
        }
        if (!it->is_regular_file(entryError)) continue;
        if (sameSize(it->path(), target)) {
            ++result.kept;
            continue;
        }
        std::string error;
        // A file that fails is recorded and the walk continues, so one result can hold both copies
        // and errors.
        if (!copyWhole(it->path(), target, &error)) {
            result.errors.push_back(error);
            continue;
        }
        ++result.copied;
        if (copied) copied(target);
    }
    // Also reached when `from` could not be opened at all: the loop is then skipped, and this
    // entry tells that apart from an empty folder.
    if (ec) result.errors.push_back("Cannot list " + from.string() + ": " + ec.message());
    return result;
}

bool writeAtomic(const fs::path& target, std::string_view text, std::string* error) {
    return writeAtomic(
        target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint that saves reallocations; the loop reads until the end, so a file
    // that grew or shrank since fstat is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> readText(const fs::path& file) {
    auto bytes = readAll(file);
    if (!bytes) return std::nullopt;
    // Built from the byte range, so zero bytes inside the file are kept and no encoding is
    // checked.
    return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<const MappedFile> MappedFile::open(const fs::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, "Cannot open " + file.string(), errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int cause = errno;
        ::close(fd);
        fail(error, file.string() + " is not a regular file", S_ISREG(info.st_mode) ? cause : 0);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* start = nullptr;
    // mmap refuses a length of 0, so an empty file gets no mapping: start stays null and bytes()
    // is an empty span.
    if (size > 0) {
        start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (start == MAP_FAILED) {
            const int cause = errno;
            ::close(fd);
            fail(error, "Cannot map " + file.string(), cause);
            return nullptr;
        }
    }
    ::close(fd);  // the mapping keeps the file's content
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const std::uint8_t*>(start), size));
}

void MappedFile::release(std::span<const std::uint8_t> part) const {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(part.data());
    // Rounds the start up and the end down, because a page shared with neighbouring bytes must
    // stay. With 4096-byte pages, a part at address 4100 of 9000 bytes ends at 13100, so from =
    // 8192, to = 12288 and one page goes.
    const std::uintptr_t from = (first + page - 1) / page * page;
    const std::uintptr_t to = (first + part.size()) / page * page;
    const auto mapFirst = reinterpret_cast<std::uintptr_t>(start);
    // A part outside the mapping is ignored, which keeps madvise off memory this object does not
    // own; so is one that covers no whole page.
    if (part.empty() || first < mapFirst || first + part.size() > mapFirst + length || from >= to) return;
    // A private mapping that is only read: dropping the pages loses nothing. The pages are
    // addressed from the mapping's own start (mmap gives it on a page boundary).
    auto* pages = const_cast<std::uint8_t*>(start) + (from - mapFirst);
    ::madvise(pages, to - from, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
    // Spans taken from bytes() are invalid after this. A length of 0 means open made no mapping.
    if (length > 0) ::munmap(const_cast<std::uint8_t*>(start), length);
}

}  // namespace engine::files

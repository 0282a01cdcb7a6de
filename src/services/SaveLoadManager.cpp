/*
 * Reads and writes stored files for the templates in the header and for single strings. Saving
 * serialises first and then replaces the file through writeFile(); loading takes the bytes from
 * readFile() and parses them. Failures leave as StorageError, whose kind separates file trouble,
 * bad content and a wrong record type. The last loaded string is kept in a member that
 * LoadStringData() returns by reference.
 */
#include "services/SaveLoadManager.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace faunix {

SaveLoadManager::SaveLoadManager(std::string persistentFolder, engine::Log* logTo)
    : persistent(std::move(persistentFolder)), log(logTo) {}

void SaveLoadManager::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
    std::string error;
    if (!engine::files::writeAtomic(path, bytes, &error))
        throw StorageError(StorageError::Kind::File, "cannot write " + path + ": " + error);
}

std::vector<std::uint8_t> SaveLoadManager::readFile(const std::string& path) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw StorageError(StorageError::Kind::File, "cannot read " + path + ": " + ec.message());
    // Checked before reading, so an oversized file is never loaded into memory. The limit is 16 <<
    // 20 = 16777216 bytes; a file of exactly that size still passes.
    if (size > maxFileBytes)
        throw StorageError(StorageError::Kind::Format, path + " is too large to be a stored graph");
    auto bytes = engine::files::readAll(path);
    if (!bytes) throw StorageError(StorageError::Kind::File, "cannot read " + path);
    return std::move(*bytes);
}

void SaveLoadManager::fail(engine::nrbf::ErrorKind kind, const std::string& path, const std::string& why) {
    throw StorageError(kind == engine::nrbf::ErrorKind::Type ? StorageError::Kind::Type : StorageError::Kind::Format,
                       path + ": " + why);
}

void SaveLoadManager::SaveStringData(const std::string& fileName,
                                     const std::optional<std::string>& getFromString) const {
    writeFile(pathOf(fileName), engine::nrbf::writeString(getFromString));
}

// The reference points at the member, so a later successful load changes what the caller sees;
// copy the string to keep it.
const std::optional<std::string>& SaveLoadManager::LoadStringData(const std::string& fileName) {
    const std::string path = pathOf(fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (log) log->error("not found!!");
        // Before any successful load this is the initial empty string, not an absent one.
        return _containerString;
    }
    const auto bytes = readFile(path);
    engine::nrbf::ParseResult result;
    std::optional<std::string> text = engine::nrbf::readString(bytes, &result);
    // Only a format error throws. A type error falls through, and the stored string is replaced by
    // an absent one.
    if (result.kind == engine::nrbf::ErrorKind::Format) fail(result.kind, path, result.error);
    _containerString = std::move(text);
    return _containerString;
}

}  // namespace faunix

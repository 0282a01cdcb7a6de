#pragma once
// SaveLoadManager: one object graph (or one string) per file, in the object-graph format of
// platform/Nrbf.h, under the app's persistent data folder. Each user creates its own.
//
// Writes are whole or nothing (temporary file, fsync, rename): when a write fails the old file
// stays and a StorageError goes to the caller. Reads are bounded (maxFileBytes) and read only the
// requested record's classes; a missing or unreadable file, or one that is not a valid graph, is a
// StorageError; a graph of another record type is a StorageError of kind Type.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/io/Files.h"
#include "platform/io/Nrbf.h"

namespace engine {
class Log;
}

namespace faunix {

class StorageError : public engine::ScriptError {
public:
    enum class Kind { File, Format, Type };
    StorageError(Kind kind, const std::string& what) : engine::ScriptError(what), errorKind(kind) {}
    Kind kind() const { return errorKind; }

private:
    Kind errorKind;
};

class SaveLoadManager {
public:
    static constexpr std::size_t maxFileBytes = 16u << 20;

    // `persistentFolder` without a trailing slash; `log` (may be null) gets "not found!!".
    SaveLoadManager(std::string persistentFolder, engine::Log* log);

    template <engine::nrbf::Record T>
    void SaveData(const std::string& fileName, const T& myData) const {
        SaveDataCustonPath(pathOf(fileName), myData);
    }
    template <engine::nrbf::Record T>
    void SaveDataCustonPath(const std::string& filePath, const T& myData) const {
        writeFile(filePath, engine::nrbf::write(myData));
    }
    // The caller checks first that the file exists. An absent (null) graph gives nothing.
    template <engine::nrbf::Record T>
    std::optional<T> LoadData(const std::string& fileName) const {
        const std::string path = pathOf(fileName);
        const auto bytes = readFile(path);
        engine::nrbf::Result<T> result = engine::nrbf::read<T>(bytes);
        if (!result.ok) fail(result.kind, path, result.error);
        return std::move(result.value);
    }

    void SaveStringData(const std::string& fileName, const std::optional<std::string>& getFromString) const;
    // A missing file logs "not found!!" and keeps the last string; a graph that is not a string
    // gives an absent string.
    const std::optional<std::string>& LoadStringData(const std::string& fileName);

    const std::string& folder() const { return persistent; }
    std::string pathOf(const std::string& fileName) const { return persistent + "/" + fileName; }

private:
    void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> readFile(const std::string& path) const;
    [[noreturn]] static void fail(engine::nrbf::ErrorKind kind, const std::string& path, const std::string& why);

    std::string persistent;
    engine::Log* log;
    std::optional<std::string> _containerString = std::string();
};

}  // namespace faunix

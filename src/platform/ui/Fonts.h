#pragma once
// Fonts: the engine's font registry. A font is named by its file stem ("DejaVuSans", "Loma") and
// found as <name>.ttf, .otf or .ttc under the search folders (default: /usr/share/fonts, searched
// recursively); a name can also be registered with an explicit file. Results are remembered.
//
//   find(name)   the font's file, or nullopt when there is none. When several folders hold a file
//                of that name, the lexicographically first path wins, so the answer is stable.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Fonts {
public:
    Fonts();

    // Replaces the search folders (forgets earlier search results, keeps registered fonts).
    void setSearchFolders(std::vector<std::filesystem::path> folders);
    const std::vector<std::filesystem::path>& searchFolders() const { return folders; }

    // A font name with its file; wins over any file found by searching.
    void add(std::string name, std::filesystem::path file);

    std::optional<std::filesystem::path> find(std::string_view name) const;

private:
    std::vector<std::filesystem::path> folders;
    std::map<std::string, std::filesystem::path, std::less<>> registered;
    mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> searched;
};

}  // namespace engine

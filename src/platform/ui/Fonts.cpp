/*
 * Maps a font name to a file by checking explicit registrations first, then remembered answers,
 * then walking the search folders.
 */
#include "platform/ui/Fonts.h"

#include <array>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

Fonts::Fonts() : folders{"/usr/share/fonts"} {}

void Fonts::setSearchFolders(std::vector<fs::path> newFolders) {
    folders = std::move(newFolders);
    searched.clear();
}

void Fonts::add(std::string name, fs::path file) { registered[std::move(name)] = std::move(file); }

std::optional<fs::path> Fonts::find(std::string_view name) const {
    // Registrations are looked up before remembered searches, so add() takes effect even for a
    // name that was searched earlier.
    if (auto it = registered.find(name); it != registered.end()) return it->second;
    if (auto it = searched.find(name); it != searched.end()) return it->second;
    // A name is a plain file stem: nothing that could walk out of the folders or match a pattern.
    const bool plain =
        !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    std::optional<fs::path> best;
    if (plain) {
        static constexpr std::array<std::string_view, 3> extensions{".ttf", ".otf", ".ttc"};
        for (const fs::path& folder : folders) {
            std::error_code error;
            fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
            // A missing folder or a failed step sets the error code instead of throwing; that
            // folder's walk ends and the next folder is tried.
            for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
                const fs::path& file = it->path();
                if (file.stem() != name) continue;
                bool fontFile = false;
                for (std::string_view extension : extensions) fontFile = fontFile || file.extension() == extension;
                std::error_code typeError;
                if (!fontFile || !it->is_regular_file(typeError)) continue;
                // Directory order is unspecified, so the walk goes on after a match and keeps the
                // smallest path.
                if (!best || file < *best) best = file;
            }
        }
    }
    // Misses are stored too, so an unknown name costs one walk until setSearchFolders() clears the
    // results.
    searched.emplace(std::string(name), best);
    return best;
}

}  // namespace engine

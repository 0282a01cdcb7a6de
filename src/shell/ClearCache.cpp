/*
 * Wipes the preferences and the persistent folder when the stored version text differs from the
 * build's. awake decides and clears the store, then deletePersistentFolder removes the files,
 * sparing those of the open preference database.
 */
#include "shell/ClearCache.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"
#include "shell/AppsVersion.h"

namespace faunix {

ENGINE_NO_ACTIONS(ClearCache)

namespace fs = std::filesystem;

void ClearCache::awake() {
    if (!_thisBuildNeedClearCache) return;
    const std::string version = _appVersion->versionText();
    engine::Prefs& prefs = engine().prefs();
    // hasKey tells a missing entry from a stored empty text, so a first run is wiped even if the
    // version text is empty.
    if (prefs.hasKey(PLAYPREF_APPVERSION) && prefs.getString(PLAYPREF_APPVERSION) == version) return;

    prefs.deleteAll();
    // Must follow deleteAll, which would otherwise erase the new marker and cause another wipe at
    // the next start.
    prefs.setString(PLAYPREF_APPVERSION, version);
    deletePersistentFolder();
}

void ClearCache::deletePersistentFolder() {
    const fs::path folder = engine().application().persistentDataPath;
    std::error_code error;
    if (folder.empty() || !fs::exists(folder, error)) return;

    // The preference store's own files, when they live in the folder.
    std::set<fs::path> keep;
    if (const auto* store = dynamic_cast<const engine::SqlitePrefs*>(&engine().prefs())) {
        std::error_code fileError, folderError;
        // Both paths are brought to canonical form, so links or relative parts don't hide that the
        // database lies directly in the folder.
        const fs::path file = fs::weakly_canonical(store->file(), fileError);
        const fs::path root = fs::weakly_canonical(folder, folderError);
        if (!fileError && !folderError && file.parent_path() == root) {
            // The suffixes name the database itself and the side files SQLite keeps next to it.
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) keep.insert(file.string() + suffix);
        }
    }

    if (keep.empty()) {
        fs::remove_all(folder, error);
    } else {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code unused;
            if (keep.contains(fs::weakly_canonical(it->path(), unused))) continue;
            fs::remove_all(it->path(), error);
        }
    }
    if (error) log().error("Could not delete " + folder.string() + ": " + error.message());
}

}  // namespace faunix

#include "shell/ClearPath.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"

namespace faunix {

ENGINE_NO_ACTIONS(ClearPath)

namespace fs = std::filesystem;

void ClearPath::start() {
    dir = engine().application().persistentDataPath + "/Resources/sound/";
    engine::Prefs& prefs = engine().prefs();
    if (const std::string stored = prefs.getString(stInstallKey); !stored.empty()) stInstall = stored;
    if (!stInstall.empty()) return;

    std::error_code error;
    const bool exists = fs::is_directory(dir, error);
    log().info(std::string(exists ? "True" : "False") + " : " + dir);
    if (!exists) return;

    // Every file at the top level, then the folder itself (which must be empty by then). A failure
    // ends the clean-up here; the marker stays unwritten, so the next start tries again.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        if (fs::exists(it->symlink_status(kind)) && !fs::remove(it->path(), error)) break;
    }
    if (!error) fs::remove(fs::path(dir).parent_path(), error);  // "sound/" -> the folder "sound"
    if (error) {
        log().error("Could not delete " + dir + ": " + error.message());
        return;
    }
    prefs.setString(stInstallKey, installedMarker);
    log().info("hapus");
}

}  // namespace faunix

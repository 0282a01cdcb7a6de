#pragma once
// Runtime permissions (the scripted stand-in for the Android permission dialogs).
//
// Two ways in, one state: the permission bridge (request with allow / deny / deny-for-good
// callbacks) and the engine's own permission interface (request without answer). Each request
// for a permission that is neither granted nor refused for good opens a dialog; dialogs queue up
// and answer() closes the oldest one (the runner's `permission allow|deny|forever`). The callbacks
// run inside answer(), on the main thread.
//
// As on the device, no dialog opens for a permission already granted (onAllow runs at once) or
// refused for good (onDenyForGood runs at once), and once an answer grants or forbids a
// permission, the other open dialogs for it close the same way, oldest first.

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Android permission names.
namespace permissions {
inline constexpr const char* camera = "android.permission.CAMERA";
inline constexpr const char* writeExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
inline constexpr const char* readExternalStorage = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr const char* recordAudio = "android.permission.RECORD_AUDIO";
}  // namespace permissions

enum class PermissionAnswer { Allow, Deny, DenyForGood };

class PermissionBridge {
public:
    explicit PermissionBridge(Engine& engine);

    // The bridge.
    bool isPermitted(const std::string& permission) const;
    void request(std::string permission, std::function<void()> onAllow, std::function<void()> onDeny,
                 std::function<void()> onDenyForGood);

    // The engine's own interface (same state; the answer is not reported back).
    bool hasUserAuthorizedPermission(const std::string& permission) const { return isPermitted(permission); }
    void requestUserPermission(std::string permission);

    // Answers the oldest open dialog; false when none is open.
    bool answer(PermissionAnswer reply);
    // The permissions of the open dialogs, oldest first.
    std::vector<std::string> openDialogs() const;
    bool hasOpenDialog() const { return !dialogs.empty(); }

    bool deniedForGood(const std::string& permission) const { return forbidden.contains(permission); }
    // Set-ups: a permission the user granted before.
    void grant(std::string permission);

    // Remembers the grants in `file` between launches, as a phone's system does: the permissions
    // listed there (one name a line) are granted at once, and every later grant rewrites the file
    // whole. A missing, oversized or unreadable file grants nothing; lines that are not a
    // permission name are skipped.
    void remember(std::filesystem::path file);

private:
    struct Dialog {
        std::string permission;
        std::function<void()> onAllow;
        std::function<void()> onDeny;
        std::function<void()> onDenyForGood;
    };

    void run(const std::function<void()>& callback, const std::string& permission);
    void closeSettled();
    void store() const;

    Engine& engine;
    std::set<std::string, std::less<>> granted;
    std::set<std::string, std::less<>> forbidden;
    std::deque<Dialog> dialogs;
    std::filesystem::path memory;  // empty: grants last for this run only
};

}  // namespace engine

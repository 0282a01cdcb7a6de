/*
 * Decides permission requests from two sets, granted and forbidden, and queues a dialog for
 * whatever neither set settles. answer and grant change the sets first and then call closeSettled,
 * which closes other dialogs the change has decided. Grants are also written to the memory file
 * once remember has named one; refusals are kept for the current run only.
 */
#include "platform/device/PermissionBridge.h"

#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/io/Files.h"

namespace engine {

PermissionBridge::PermissionBridge(Engine& owner) : engine(owner) {}

bool PermissionBridge::isPermitted(const std::string& permission) const { return granted.contains(permission); }

void PermissionBridge::request(std::string permission, std::function<void()> onAllow, std::function<void()> onDeny,
                               std::function<void()> onDenyForGood) {
    if (isPermitted(permission)) {
        run(onAllow, permission);
        return;
    }
    if (deniedForGood(permission)) {
        run(onDenyForGood, permission);
        return;
    }
    dialogs.push_back({std::move(permission), std::move(onAllow), std::move(onDeny), std::move(onDenyForGood)});
}

void PermissionBridge::requestUserPermission(std::string permission) {
    if (isPermitted(permission) || deniedForGood(permission)) return;
    // The empty callbacks make run do nothing when this dialog closes.
    dialogs.push_back({std::move(permission), {}, {}, {}});
}

bool PermissionBridge::answer(PermissionAnswer reply) {
    if (dialogs.empty()) return false;
    // The dialog leaves the queue before its callback runs, because the callback may open or
    // answer dialogs and so change the deque.
    Dialog dialog = std::move(dialogs.front());
    dialogs.pop_front();
    switch (reply) {
        case PermissionAnswer::Allow:
            // The sets and the file are updated before the callback, which therefore already sees
            // the permission as granted.
            granted.insert(dialog.permission);
            forbidden.erase(dialog.permission);
            store();
            run(dialog.onAllow, dialog.permission);
            break;
        // A plain refusal changes neither set: other dialogs for the permission stay open, and a
        // later request asks again.
        case PermissionAnswer::Deny: run(dialog.onDeny, dialog.permission); break;
        case PermissionAnswer::DenyForGood:
            forbidden.insert(dialog.permission);
            run(dialog.onDenyForGood, dialog.permission);
            break;
    }
    closeSettled();
    return true;
}

void PermissionBridge::closeSettled() {
    // One at a time from the front: a callback may open new dialogs (or answer some).
    while (true) {
        // The search restarts at the front after each callback, as old indexes may no longer hold.
        // With camera, audio, camera open, allowing the first closes the second camera dialog and
        // leaves audio.
        std::size_t i = 0;
        while (i < dialogs.size() && !isPermitted(dialogs[i].permission) && !deniedForGood(dialogs[i].permission)) ++i;
        if (i == dialogs.size()) return;
        Dialog dialog = std::move(dialogs[i]);
        dialogs.erase(dialogs.begin() + static_cast<std::ptrdiff_t>(i));
        run(isPermitted(dialog.permission) ? dialog.onAllow : dialog.onDenyForGood, dialog.permission);
    }
}

std::vector<std::string> PermissionBridge::openDialogs() const {
    std::vector<std::string> names;
    for (const Dialog& dialog : dialogs) names.push_back(dialog.permission);
    return names;
}

void PermissionBridge::grant(std::string permission) {
    // Erasing comes first because the next line moves the name away.
    forbidden.erase(permission);
    granted.insert(std::move(permission));
    store();
    closeSettled();
}

namespace {

constexpr std::uintmax_t maxMemorySize = 16 * 1024;
constexpr std::size_t maxPermissionName = 200;

bool isPermissionName(const std::string& line) {
    if (line.empty() || line.size() > maxPermissionName) return false;
    for (const char c : line)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return true;
}

}  // namespace

void PermissionBridge::remember(std::filesystem::path file) {
    // Set before the early returns, so a missing file is still created by the next grant.
    memory = std::move(file);
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing. The size is
    // checked before anything is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(memory, ec);
    if (ec || size > maxMemorySize) return;
    const std::optional<std::string> text = files::readText(memory);
    if (!text) return;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
        if (isPermissionName(line)) granted.insert(line);
    // Dialogs opened before this call may now be settled by the loaded names.
    closeSettled();
}

void PermissionBridge::store() const {
    if (memory.empty()) return;
    std::string text;
    for (const std::string& permission : granted) text += permission + "\n";
    std::string error;
    // A failed write only logs a warning; the grant still holds for this run.
    if (!files::writeAtomic(memory, text, &error))
        engine.log().warning("The granted permissions could not be kept: " + error);
}

void PermissionBridge::run(const std::function<void()>& callback, const std::string& permission) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        // The exception stops here, so answer and closeSettled go on to the remaining dialogs.
        engine.log().error("PermissionBridge: the answer handler for " + permission + " failed: " + error.what());
    }
}

}  // namespace engine

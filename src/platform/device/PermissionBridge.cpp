#include "platform/device/PermissionBridge.h"

#include <exception>

#include "platform/core/Engine.h"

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
    dialogs.push_back({std::move(permission), {}, {}, {}});
}

bool PermissionBridge::answer(PermissionAnswer reply) {
    if (dialogs.empty()) return false;
    Dialog dialog = std::move(dialogs.front());
    dialogs.pop_front();
    switch (reply) {
        case PermissionAnswer::Allow:
            granted.insert(dialog.permission);
            forbidden.erase(dialog.permission);
            run(dialog.onAllow, dialog.permission);
            break;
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
    forbidden.erase(permission);
    granted.insert(std::move(permission));
    closeSettled();
}

void PermissionBridge::run(const std::function<void()>& callback, const std::string& permission) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        engine.log().error("PermissionBridge: the answer handler for " + permission + " failed: " + error.what());
    }
}

}  // namespace engine

/*
 * Asks for the camera and storage permissions along two separate paths. At start, whatever is
 * missing is requested without a callback. CheckPermission goes in order, camera before storage,
 * and passes the caller's callback to requestThroughBridge, whose allow handler runs it. The two
 * requested flags are shared between calls: a set flag keeps a further check from opening another
 * request, and a check that finds the permission granted clears it.
 */
#include "shell/PermissionManager.h"

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/device/PermissionBridge.h"

namespace faunix {

ENGINE_NO_ACTIONS(PermissionManager)

engine::ClassInstance<PermissionManager> PermissionManager::instance;

namespace {

const char* trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Set in awake because SplashLoad::start calls CheckPermission through this instance.
void PermissionManager::awake() { instance = *this; }

void PermissionManager::start() {
    auto& bridge = engine().service<engine::PermissionBridge>();
    if (!bridge.hasUserAuthorizedPermission(engine::permissions::camera))
        bridge.requestUserPermission(engine::permissions::camera);
    if (!bridge.hasUserAuthorizedPermission(engine::permissions::writeExternalStorage))
        bridge.requestUserPermission(engine::permissions::writeExternalStorage);
}

void PermissionManager::CheckPermission(Callback callback) {
    auto& bridge = engine().service<engine::PermissionBridge>();
    const bool camera = bridge.isPermitted(cameraPermission);
    log().info(std::string("Camera Permission ") + trueFalse(camera));
    if (!camera) {
        // One call asks for one permission at most. After the camera is allowed the callback runs
        // at once, and storage is asked for only by a later check.
        if (!cameraRequested) RequestCameraPermission(std::move(callback));
        return;
    }
    cameraRequested = false;
    const bool write = bridge.isPermitted(writePermission);
    log().info(std::string("Write File Permission ") + trueFalse(write));
    if (write) {
        writeRequested = false;
        PermissionCheckDone(callback);
    } else if (!writeRequested) {
        RequestWriteFilePermission(std::move(callback));
    }
}

// Only reads the state: it sends no request and leaves both flags alone.
bool PermissionManager::GetAllRequiredPermission() const {
    auto& bridge = engine().service<engine::PermissionBridge>();
    return bridge.isPermitted(cameraPermission) && bridge.isPermitted(writePermission);
}

void PermissionManager::RequestCameraPermission(Callback callback) {
    requestThroughBridge(cameraPermission, &PermissionManager::cameraRequested, std::move(callback));
}

void PermissionManager::RequestWriteFilePermission(Callback callback) {
    requestThroughBridge(writePermission, &PermissionManager::writeRequested, std::move(callback));
}

void PermissionManager::PermissionCheckDone(const Callback& callback) {
    if (callback) callback();
}

// The flag comes as a pointer to member, so one function serves both permissions and a retry after
// a deny sets the same flag.
void PermissionManager::requestThroughBridge(const std::string& permission, bool PermissionManager::*requested,
                                             Callback callback) {
    this->*requested = true;
    // The answer can come after this component is gone, so the handlers hold a Ref and test it
    // instead of capturing this.
    const engine::Ref<PermissionManager> self(*this);
    // This handler copies the callback and has to be built before onDeny, which moves it away.
    auto onAllow = [self, callback] {
        if (self && callback) callback();
    };
    // A plain deny brings the dialog back at once, with the same callback.
    auto onDeny = [self, permission, requested, callback = std::move(callback)] {
        if (self) self->requestThroughBridge(permission, requested, callback);
    };
    engine().service<engine::PermissionBridge>().request(permission, std::move(onAllow), std::move(onDeny), [] {});
}

}  // namespace faunix

#pragma once
// PermissionManager: asks for the camera and storage-write permissions.
//
//   start()                   asks through the engine's own permission interface for whichever of
//                             the two is missing (both at once, without waiting for answers).
//   CheckPermission(cb)       logs the state and asks through the permission bridge for the first
//                             missing one; cb runs when both are granted or when the asked one is
//                             allowed. A plain deny asks again at once; a deny for good ends the
//                             asking for this run (the requested flag stays set).
// The bridge answers on the main thread when a dialog closes; answers that arrive after this
// component is gone are dropped.

#include <functional>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"

namespace faunix {

class PermissionManager : public engine::Component {
    ENGINE_COMPONENT(PermissionManager)

public:
    using Callback = std::function<void()>;

    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<PermissionManager> instance;

    std::string cameraPermission = "android.permission.CAMERA";
    std::string writePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    bool cameraRequested = false;
    bool writeRequested = false;

    void awake() override;
    void start() override;

    void CheckPermission(Callback callback = {});
    bool GetAllRequiredPermission() const;
    void RequestCameraPermission(Callback callback);
    void RequestWriteFilePermission(Callback callback);
    void PermissionCheckDone(const Callback& callback);

private:
    void requestThroughBridge(const std::string& permission, bool PermissionManager::*requested, Callback callback);
};

}  // namespace faunix

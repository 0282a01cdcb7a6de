#pragma once
// The capture bar of the main AR scene, and the selfie scene "selfiesMode".

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class CaptureAndScreenRecordManagerRev;
}

// Canvas/CaptureBar: the photo/video slider, shutter, record, stop (with the elapsed time), next
// and previous controls and the notice; the camera gets the scene's listener.
faunix::CaptureAndScreenRecordManagerRev& buildCaptureBar(engine::GameObject& canvas, engine::GameObject& camera);

// One animal at a time under three holders, next/previous, the shutter and the way back.
void buildSelfieScene(engine::Scene& scene);

/*
 * Keeps a scroll bar, two labels and four controls in step with a photo/video choice. The end of a
 * drag and ChangeScrollValue both set valueScroll as the target and call ChangeCaptureMode at
 * once. update then moves the bar towards that target, so the mode changes before the bar arrives.
 */
#include "capture/SliderHandlerCapture.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(SliderHandlerCapture, ChangeScrollValue, ChangeCaptureMode)

void SliderHandlerCapture::start() {
    _scrollBar = engine::Ref<engine::Scrollbar>(gameObject().child(1).getComponent<engine::Scrollbar>());
    _scrollBar->setValue(0);
    _scrollBar->onDragEnded.add(*this, [this] { endDrag(); });
}

void SliderHandlerCapture::update() {
    if (!_scrollBar || engine().input().touchCount() > 0) return;
    // The cap at 1 prevents overshoot on long frames: 0.1 s covers 0.2 of the remaining distance,
    // 0.5 s or more covers all of it.
    const float t = std::min(1.f, 2.f * engine().time().deltaTime);
    const float value = _scrollBar->value;
    if (value != valueScroll) _scrollBar->setValue(value + (valueScroll - value) * t);
}

void SliderHandlerCapture::endDrag() {
    valueScroll = std::nearbyint(_scrollBar->value);  // the default rounding mode: halves to even
    ChangeCaptureMode(static_cast<int>(valueScroll));
}

void SliderHandlerCapture::ChangeScrollValue(float value) {
    ChangeCaptureMode(static_cast<int>(value));
    valueScroll = value;
}

void SliderHandlerCapture::ChangeCaptureMode(int x) {
    engine::GameObject& labels = gameObject().child(0);
    engine::Text* photo = labels.child(0).getComponent<engine::Text>();
    engine::Text* video = labels.child(1).getComponent<engine::Text>();
    const bool videoMode = x > 0;
    startRecord->setActive(videoMode);
    // Entering video leaves the stop control as it was.
    if (!videoMode) stopRecord->setActive(false);
    prevButton->setActive(videoMode);
    nextButton->setActive(!videoMode);
    if (photo) photo->color = engine::Color{1, 1, 1, videoMode ? .5f : 1.f};
    if (video) video->color = engine::Color{1, 1, 1, videoMode ? 1.f : .5f};
}

}  // namespace faunix

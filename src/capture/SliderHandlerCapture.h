#pragma once
// SliderHandlerCapture: the two-position photo/video slider of the capture bar.
//
//   start                 takes the scroll bar of the slider's second child and sets it to 0.
//   each frame            while no finger is on the screen, eases the bar towards valueScroll
//                         (linear interpolation by 2 x frame time).
//   end of a drag         valueScroll = the bar's value rounded to the nearest whole number
//                         (halves to even: 0.5 -> 0, 0.51 -> 1), then ChangeCaptureMode.
//   ChangeScrollValue(v)  ChangeCaptureMode((int) v), then valueScroll = v (the next and
//                         previous controls).
//   ChangeCaptureMode(x)  x > 0 video: record control and previous control shown, next hidden,
//                         photo label at alpha 0.5, video label at 1; x <= 0 photo: record, stop
//                         and previous hidden, next shown, photo label 1, video label 0.5.
// The slider's first child holds the two labels (child 0 photo, child 1 video).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Scrollbar;
}  // namespace engine

namespace faunix {

class SliderHandlerCapture : public engine::Component {
    ENGINE_COMPONENT(SliderHandlerCapture)

public:
    engine::Ref<engine::GameObject> _scrollContent;  // not used
    engine::Ref<engine::Scrollbar> _scrollBar;
    float valueScroll = 0;
    engine::Ref<engine::GameObject> startRecord;
    engine::Ref<engine::GameObject> stopRecord;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> prevButton;

    void start() override;
    void update() override;

    void ChangeScrollValue(float value);
    void ChangeCaptureMode(int x);
    // The end of a drag on the slider's bar.
    void endDrag();
};

}  // namespace faunix

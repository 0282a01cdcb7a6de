#pragma once
// TimeCounter: the elapsed-time label of a recording, on the stop control. While its object is
// active (while recording) it adds the frame time each frame and shows "M:SS" (0:07, 1:05, 12:30).
// The sum is kept in double precision: a float sum of 1/60 s steps falls behind (59.99926 after a
// minute) and would show 0:59 at one minute.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace faunix {

class TimeCounter : public engine::Component {
    ENGINE_COMPONENT(TimeCounter)

public:
    engine::Ref<engine::Text> timerText;  // its own label, taken at start
    double timer = 0;                     // seconds
    int minutes = 0;
    int seconds = 0;

    void start() override;
    void update() override { UpdateTimerUI(); }
    void UpdateTimerUI();

    // "M:SS" for a number of seconds (negative counts as 0).
    static void format(double seconds, char (&out)[16]);
};

}  // namespace faunix

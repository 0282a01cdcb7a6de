#pragma once
// GameTimer: the quiz's countdown.
//
//   StartTime   stops a running countdown and starts again: _Time = GameTime, shown; then, while
//               _Time is above 0, one second less is shown at once and a second passes. At 0 (or
//               for a GameTime of 0 or less, at once) OnTimerEnd is raised: GameTime seconds after
//               the start.
//   StopTime    stops it; the text keeps its last value.
// Times are shown as minutes ":" seconds, each "00" when below 1, "0" + digit below 10.

#include <cstdint>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

namespace faunix {

class GameTimer : public engine::Component {
    ENGINE_COMPONENT(GameTimer)

public:
    static engine::ClassInstance<GameTimer> Instance;

    std::int32_t GameTime = 0;
    engine::RoutineHandle _TimeRoutine;
    engine::Ref<engine::Text> _UITextTime;
    std::int32_t _Time = 0;
    engine::Event<GameTimer> OnTimerEnd;

    void awake() override { Instance = *this; }

    void StartTime();
    void StopTime();
    static std::string GetTimeString(std::int32_t time);

private:
    engine::Routine countdown();
    void show();
};

}  // namespace faunix

/*
 * Counts down whole seconds in a routine and writes the time left to an optional label; StartTime
 * and StopTime own the routine through _TimeRoutine, so at most one countdown runs.
 */
#include "games/quiz/GameTimer.h"

#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(GameTimer, StartTime, StopTime)

engine::ClassInstance<GameTimer> GameTimer::Instance;

namespace {

void appendPart(std::string& out, std::int32_t value) {
    if (value <= 0) {
        out += "00";
    } else if (value < 10) {
        out += '0';
        out += static_cast<char>('0' + value);
    } else {
        out += std::to_string(value);
    }
}

}  // namespace

std::string GameTimer::GetTimeString(std::int32_t time) {
    std::string out;
    // For 125 this gives 2 and the remainder below gives 5, so the result is 02:05.
    appendPart(out, time / 60);
    out += ':';
    appendPart(out, time % 60);
    return out;
}

void GameTimer::show() {
    if (engine::Text* text = _UITextTime.get()) text->text = GetTimeString(_Time);
}

void GameTimer::StartTime() {
    StopTime();
    _TimeRoutine = startRoutine(countdown(), "countdown");
}

void GameTimer::StopTime() {
    if (_TimeRoutine) stopRoutine(_TimeRoutine);
    _TimeRoutine = {};
}

engine::Routine GameTimer::countdown() {
    _Time = GameTime;
    show();
    while (_Time > 0) {
        --_Time;
        show();
        co_await engine::seconds(1);
    }
    // The handle is emptied before the event, so a listener that calls StartTime neither stops the
    // routine it is called from nor has its new handle wiped.
    _TimeRoutine = {};
    if (!OnTimerEnd.empty()) OnTimerEnd.raise();
}

}  // namespace faunix

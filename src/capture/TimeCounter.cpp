/*
 * Adds up frame times on each update and writes the sum as minutes and seconds to the text on its
 * own object, assigning the label only when the string changes.
 */
#include "capture/TimeCounter.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(TimeCounter, UpdateTimerUI)

void TimeCounter::start() { timerText = engine::Ref<engine::Text>(gameObject().getComponent<engine::Text>()); }

void TimeCounter::format(double value, char (&out)[16]) {
    // The negated test also turns NaN into 0.
    if (!(value > 0)) value = 0;
    // Minutes are not folded into hours: 3725 gives m = 62 and s = 5, shown as 62:05.
    const auto m = static_cast<long long>(std::floor(value / 60));
    const auto s = static_cast<int>(std::floor(value - static_cast<double>(m) * 60));
    std::snprintf(out, sizeof out, "%lld:%02d", m, s);
}

void TimeCounter::UpdateTimerUI() {
    timer += engine().time().deltaTime;
    minutes = static_cast<int>(std::floor(timer / 60));
    seconds = static_cast<int>(std::floor(timer - minutes * 60.0));
    char text[16];
    format(timer, text);
    if (timerText && timerText->text != text) timerText->text = text;
}

}  // namespace faunix

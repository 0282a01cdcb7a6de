/*
 * Passes the check control on to the spelling game; start() must run first, because
 * checkAnswerQuiz() requires the reference it looks up.
 */
#include "games/spelling/checkAnswer.h"

#include "games/spelling/checkSpelling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(checkAnswer, checkAnswerQuiz)

void checkAnswer::start() {
    engine::GameObject* canvas = engine().find("Canvas");
    cs = canvas ? canvas->getComponent<checkSpelling>() : nullptr;
}

void checkAnswer::checkAnswerQuiz() { cs.require().checkAnswer(); }

}  // namespace faunix

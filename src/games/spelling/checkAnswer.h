#pragma once
// checkAnswer: the check control of the spelling screen. When it starts it finds the checkSpelling
// on the object named "Canvas"; checkAnswerQuiz() (bound to the control) checks the row.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace faunix {

class checkSpelling;

class checkAnswer : public engine::Component {
    ENGINE_COMPONENT(checkAnswer)

public:
    engine::Ref<checkSpelling> cs;

    void start() override;
    void checkAnswerQuiz();
};

}  // namespace faunix

/*
 * Declares a component, reached through a static Instance, that holds a score and its total;
 * InitScore sets the total and clears the score before UpdateScore adds to it.
 */
#pragma once
// GameScore: the quiz's score line, Score "/" _TotalScore (for example 30/190).

#include <cstdint>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace faunix {

class GameScore : public engine::Component {
    ENGINE_COMPONENT(GameScore)

public:
    static engine::ClassInstance<GameScore> Instance;

    std::int32_t Score = 0;
    engine::Ref<engine::Text> _UITextScore;
    std::int32_t _TotalScore = 0;

    // Instance is set here, and a later component's awake replaces it.
    void awake() override { Instance = *this; }

    // Score 0 of totalScore.
    void InitScore(std::int32_t totalScore);
    // Adds value to Score rather than replacing it.
    void UpdateScore(std::int32_t value);
    std::string scoreLine() const;

private:
    void show();
};

}  // namespace faunix

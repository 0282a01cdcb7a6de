/*
 * Keeps the score and its total as two integers and rewrites the label from them after either
 * method changes them.
 */
#include "games/quiz/GameScore.h"

#include "platform/ui/Text.h"

namespace faunix {

ENGINE_NO_ACTIONS(GameScore)

engine::ClassInstance<GameScore> GameScore::Instance;

std::string GameScore::scoreLine() const { return std::to_string(Score) + "/" + std::to_string(_TotalScore); }

void GameScore::show() {
    if (engine::Text* text = _UITextScore.get()) text->text = scoreLine();
}

void GameScore::InitScore(std::int32_t totalScore) {
    Score = 0;
    _TotalScore = totalScore;
    show();
}

void GameScore::UpdateScore(std::int32_t value) {
    // Nothing caps the sum at _TotalScore. With 20 of 190, adding 10 shows 30/190.
    Score += value;
    show();
}

}  // namespace faunix

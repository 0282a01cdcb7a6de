/*
 * Passes an animal card's name and player to the quiz controller as it enters or leaves the answer
 * area, and switches a marker object to match the outcome.
 */
#include "games/quiz/ObjectItem.h"

#include "games/quiz/GameController.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(ObjectItem, AnswerQuestion, RemoveThisFromArea)

void ObjectItem::setMarker(bool shown) {
    if (engine::GameObject* marker = _Object.get()) marker->setActive(shown);
}

void ObjectItem::awake() { setMarker(false); }

void ObjectItem::AnswerQuestion() {
    GameController* game = GameController::Instance.get();
    if (!game) return;
    // The marker comes on only for a right answer to an open question; otherwise it stays as it
    // is.
    if (game->AnswerQuestion(_Name, _PlayerID)) setMarker(true);
}

void ObjectItem::RemoveThisFromArea() {
    GameController* game = GameController::Instance.get();
    if (!game) return;
    game->RemoveThisFromArea(_Name, _PlayerID);
    setMarker(false);
}

}  // namespace faunix

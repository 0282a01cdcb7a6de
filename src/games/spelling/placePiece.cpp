/*
 * Reparents an object and then zeroes its local position, in that order because the zero is
 * measured from the new parent.
 */
#include "games/spelling/placePiece.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

void placePiece(engine::GameObject& piece, engine::GameObject* parent) {
    piece.setParent(parent, false);
    if (auto* rect = piece.getComponent<engine::RectTransform>())
        rect->setLocalPosition({});
    else
        piece.transform().setLocalPosition({});
}

}  // namespace faunix

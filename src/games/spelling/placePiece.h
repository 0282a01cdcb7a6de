#pragma once
// Moves a piece of the spelling screen under `parent` (null: a root) with its pivot on the parent's.

namespace engine {
class GameObject;
}

namespace faunix {

void placePiece(engine::GameObject& piece, engine::GameObject* parent);

}  // namespace faunix

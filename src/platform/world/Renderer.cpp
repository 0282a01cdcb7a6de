/*
 * Registers no actions for any of the four renderer types.
 */
#include "platform/world/Renderer.h"

namespace engine {

ENGINE_NO_ACTIONS(Renderer)
ENGINE_NO_ACTIONS(MeshRenderer)
ENGINE_NO_ACTIONS(SkinnedMeshRenderer)
ENGINE_NO_ACTIONS(SpriteRenderer)

}  // namespace engine

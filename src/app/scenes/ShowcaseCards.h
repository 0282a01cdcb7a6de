#pragma once
// The showcase of the feeding AR scene, and its cards.
//
// "ARCamera/Showcase" (hidden until a showcase card is seen): the product showcase
// (pinchzoomrotate) with its holder "Holder" 4 units in front of the camera, one model per product
// of the maker's store (each with ActionAnim: a tap plays its next animation), and its own screen
// "Screen" (a canvas in front of the AR interface): the product's title picture, the store button,
// the tap hint and the previous and next controls. Shown, it hides the scene's hint (which puts
// itself away 2 s after the scene opens anyway).
//
// Cards under "ImageTargets" (ImageTrackerShowcase; `grupCapture` the capture bar): "Showcase",
// whose model root holds a stand, and "ShowcaseLeaf", which is also the food card of the leaf slot.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// Builds the showcase and its cards into the feeding AR scene: `targets` is the card root,
// `canvas` the scene's interface with the capture bar.
void buildShowcase(engine::Scene& scene, engine::GameObject& targets, engine::GameObject& canvas);

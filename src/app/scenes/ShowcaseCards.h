#pragma once
// The showcase of the feeding AR scene, and its cards.
//
// "ARCamera/Showcase" (hidden until a showcase card is seen): the product showcase
// (pinchzoomrotate) with its holder "Holder" 4 units in front of the camera, one model per product
// of the maker's store (each with ActionAnim: a tap plays its next animation), and its own screen
// "Screen" (a canvas in front of the AR interface): the product's title picture, the store button,
// the tap hint (it puts itself away 2 s after each showing) and the previous and next controls.
// Shown, it hides the scanning instructions of the AR overlay, which it covers.
//
// Cards under "ImageTargets" (ImageTrackerShowcase; `grupCapture` the capture bar): "Showcase",
// whose model root holds a stand, and "ShowcaseLeaf", which is also the food card of the leaf slot.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// Builds the showcase and its cards (below `targets`, the card root) into the feeding AR scene,
// whose camera exists already.
void buildShowcase(engine::Scene& scene, engine::GameObject& targets);
// Once the AR interface is built: gives the showcase cards the capture bar and the showcase the
// instructions it covers.
void connectShowcase(engine::Scene& scene);

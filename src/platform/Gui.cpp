#include "platform/Gui.h"

namespace engine {

Vector2 Gui::toGui(Vector2 screen) const {
    return {screen.x, static_cast<float>(engine.application().screenHeight) - screen.y};
}

// Takes this frame's pointer state once per frame, whether the first call of the frame is the
// frame hook or an onGUI call (a Gui made during a frame catches up at once).
void Gui::refresh() const {
    if (frame == engine.frameCount()) return;
    frame = engine.frameCount();
    recorded.clear();
    released = false;
    const Input& input = engine.input();
    const Vector2 at = toGui(input.mousePosition());
    if (input.getMouseButtonDown(0)) {
        pressed = true;
        pressPosition = at;
    }
    if (input.getMouseButtonUp(0)) {
        released = pressed;
        releasePosition = at;
        pressed = false;
    }
}

void Gui::drawTexture(Rect rect, std::shared_ptr<Texture> texture) {
    refresh();
    recorded.push_back({GuiDraw::Kind::Texture, rect, std::move(texture), {}, depth});
}

void Gui::label(Rect rect, std::string text) {
    refresh();
    recorded.push_back({GuiDraw::Kind::Label, rect, nullptr, std::move(text), depth});
}

bool Gui::button(Rect rect) {
    refresh();
    recorded.push_back({GuiDraw::Kind::Button, rect, nullptr, {}, depth});
    if (!released || !rect.contains(pressPosition) || !rect.contains(releasePosition)) return false;
    released = false;
    clickFrame = engine.frameCount();
    return true;
}

const std::vector<GuiDraw>& Gui::draws() const {
    refresh();
    return recorded;
}

}  // namespace engine

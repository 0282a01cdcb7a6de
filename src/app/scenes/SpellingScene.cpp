/*
 * Builds the spelling game's screen as a tree of objects and wires it into one checkSpelling
 * component on the canvas. Small helpers make the piece templates and the repeated controls;
 * buildSpellingScene places them and hands them to the game's fields. Several of those fields are
 * lists read by position, so the order of the push_back calls and of the braced lists is part of
 * the contract. The fixed-text list is filled both directly and inside notice(), which makes the
 * order of those calls matter too. The scene is left in its starting state, with the notices, the
 * final panel and the 3D animals hidden.
 */
#include "app/scenes/SpellingScene.h"

#include <array>
#include <string>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "games/spelling/checkAnswer.h"
#include "games/spelling/checkSpelling.h"
#include "games/spelling/dragHendeler.h"
#include "games/spelling/slot.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"
#include "shell/backCardboard.h"

namespace {

using namespace builders;

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Side of a square piece in canvas units. Templates and row grids share it, so a tile covers its
// slot exactly.
constexpr float cell = 110;

// The seven tile colours: bright, each with a darker rim.
constexpr std::array<Color, 7> tileColours{{
    {0.93f, 0.33f, 0.31f, 1},
    {0.98f, 0.62f, 0.18f, 1},
    {0.99f, 0.84f, 0.21f, 1},
    {0.40f, 0.73f, 0.42f, 1},
    {0.16f, 0.71f, 0.96f, 1},
    {0.36f, 0.42f, 0.75f, 1},
    {0.67f, 0.28f, 0.74f, 1},
}};

// Scales the colour channels and keeps alpha: with f = .75 a red of 0.93 becomes about 0.70.
// Nothing is clamped, so f above 1 could push a channel out of range.
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Returns the Text component, not the object, because the game stores these components and fills
// them in later; the label starts empty.
engine::Text& text(GameObject& object, int size, Color colour = Color::black()) {
    engine::Text& t = label(object, "", size);
    t.color = colour;
    return t;
}

// style indexes tileColours unchecked, so it must be 0 to 6. The lambda captures it by value
// because the template is built after this function has returned.
engine::Prefab tile(int style) {
    return {"Tile" + std::to_string(style), [style](GameObject& root) {
                place(root, {0, 1}, {0, 1}, {}, {cell, cell});
                // The root's image is the rim. The face stretches over it with 12 units taken off
                // each dimension, so 98 of 110 remain and 6 show on each side.
                root.addComponent<engine::Image>().color = darker(tileColours[static_cast<std::size_t>(style)], .75f);
                root.addComponent<engine::CanvasGroup>();
                root.addComponent<faunix::dragHendeler>();
                GameObject& face = uiObject(root, "Face", {0, 0}, {1, 1}, {}, {-12, -12});
                auto& image = face.addComponent<engine::Image>();
                image.color = tileColours[static_cast<std::size_t>(style)];
                // The face image takes no pointer hits, leaving them to the root, which carries
                // the drag handler.
                image.raycastTarget = false;
                text(uiObject(face, "Letter", {0, 0}, {1, 1}), 64, Color::white());
            }};
}

// The slot that takes tiles. Despite the shared name, the flag slot::emptySlot is set on the space
// and end pieces and not here.
engine::Prefab emptySlot() {
    return {"Slot", [](GameObject& root) {
                place(root, {0, 1}, {0, 1}, {}, {cell, cell});
                root.addComponent<engine::Image>();
                root.addComponent<faunix::slot>();
            }};
}

// Invisible, but still a full cell wide, so the gap between two words keeps its place in the row.
// The item is built in, so this slot is filled from the start.
engine::Prefab spacePiece() {
    return {"Space", [](GameObject& root) {
                place(root, {0, 1}, {0, 1}, {}, {cell, cell});
                root.addComponent<engine::Image>().color = Color::clear();
                root.addComponent<faunix::slot>().emptySlot = true;
                GameObject& item = uiObject(root, "Item", {0, 0}, {1, 1});
                label(uiObject(item, "Letter", {0, 0}, {1, 1}), " ", 64);
            }};
}

// Half a cell wide, 55 by 110. Unlike the space piece it has no item below it.
engine::Prefab endPiece() {
    return {"End", [](GameObject& root) {
                place(root, {0, 1}, {0, 1}, {}, {cell / 2, cell});
                root.addComponent<engine::Image>().color = Color::clear();
                root.addComponent<faunix::slot>().emptySlot = true;
            }};
}

// A one-row grid of cells, centred in its rectangle.
GameObject& oneRow(GameObject& parent, const char* name, float y) {
    // The height leaves 10 units above and below the cells. The width holds 14 cells: 14 * 110 +
    // 13 * 12 = 1696, while 15 would need 1818.
    GameObject& row = uiObject(parent, name, {.5f, .5f}, {.5f, .5f}, {0, y}, {1800, cell + 20});
    auto& grid = row.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = {cell, cell};
    grid.spacing = {12, 0};
    // With the row count fixed at one, a longer word widens the row instead of wrapping into a
    // second one.
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 1;
    grid.childAlignment = engine::TextAnchor::MiddleCenter;
    return row;
}

// The action is bound by its name as a string, so renaming the method on the target means changing
// the caller's text too. The anchor serves as both corners, which keeps the size fixed at 120 by
// 120.
GameObject& iconButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, const char* icon,
                       engine::Component& target, const char* action) {
    GameObject& b = uiObject(parent, name, anchor, anchor, position, {120, 120});
    b.addComponent<engine::Image>();
    b.addComponent<engine::Button>().addCall(target, action);
    showFace(b, iconFace(icon));
    return b;
}

// Also appends its text to the game's fixed texts, so the moment of the call decides the text's
// index.
GameObject& notice(GameObject& parent, const char* name, Color colour, faunix::checkSpelling& game) {
    GameObject& n = uiObject(parent, name, {0, 0}, {1, 1});
    n.addComponent<engine::Image>().color = colour;
    game.textEditObj.push_back(text(uiObject(n, "Text", {0, 0}, {1, 1}), 56, Color::white()));
    return n;
}

}  // namespace

void buildSpellingScene(engine::Scene& scene) {
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    scene.createObject("Back").addComponent<faunix::backCardboard>();

    // The camera that shows the 3D animal of a right answer, and the animals themselves.
    GameObject& cams = scene.createObject("Cams");
    cams.addComponent<engine::Camera>();
    cams.setActive(false);
    GameObject& animals = scene.createObject("Animals3D");
    animals.transform().setLocalPosition({0, -0.5f, 4});
    // The limit is tested after a child is added, so the loop stops with exactly nameCount models,
    // or fewer if the catalogue is shorter. Child i is catalogue entry i.
    for (const mainscene::CatalogueAnimal& a : mainscene::catalogueAnimals()) {
        GameObject& model = animals.createChild(a.name);
        model.addComponent<engine::SkinnedMeshRenderer>().mesh = a.name;
        model.setActive(false);
        if (animals.childCount() == faunix::checkSpelling::nameCount) break;
    }
    // The parent and each model are both inactive, so an animal appears once both are switched on.
    animals.setActive(false);

    GameObject& canvas = screenCanvas(scene);
    auto& game = canvas.addComponent<faunix::checkSpelling>();
    game.Cams = cams;
    game.animal3d = animals;

    // Fixed texts 0 and 1: the title and the instruction.
    game.textEditObj.push_back(text(uiObject(canvas, "Title", {.5f, 1}, {.5f, 1}, {0, -60}, {1400, 90}), 56));
    game.textEditObj.push_back(text(uiObject(canvas, "Instruction", {.5f, 1}, {.5f, 1}, {0, -130}, {1400, 60}), 36));
    game.infoStage = text(uiObject(canvas, "Stage", {1, 1}, {1, 1}, {-150, -60}, {240, 80}), 44);
    GameObject& flag = uiObject(canvas, "Flag", {0, 1}, {0, 1}, {330, -70}, {96, 64});
    uiObject(flag, "Image", {0, 0}, {1, 1}).addComponent<engine::Image>().raycastTarget = false;
    game.flag = flag;

    // Between the instruction and the row, with room for its caption below it.
    GameObject& picture = uiObject(canvas, "AnimalPicture", {.5f, .5f}, {.5f, .5f}, {0, 190}, {320, 320});
    auto& pictureImage = picture.addComponent<engine::Image>();
    pictureImage.raycastTarget = false;
    game.animalPic = pictureImage;

    // The game panel: the row over the tray, the controls.
    GameObject& gamePanel = uiObject(canvas, "GamePanel", {0, 0}, {1, 1});
    // Centred at -90 and 130 high, the row spans -155 to -25; the tray spans -365 to -235, leaving
    // 80 units between them.
    GameObject& row = oneRow(gamePanel, "Row", -90);
    row.addComponent<engine::AudioSource>().clip = engine::AudioClip::tone("SlotFlash", .25f, 330);
    GameObject& tray = oneRow(gamePanel, "Tray", -300);
    game.slots = row;
    // The tray comes first although it lies below the row on screen: the index is what counts.
    game.PanelGame = {tray, row};                            // by SpellingPanel
    game.slotObj = {emptySlot(), spacePiece(), endPiece()};  // by SpellingPiece
    // The count must match the size of tileColours, which tile() indexes.
    for (int style = 0; style < 7; ++style) game.puzzleObj.push_back(tile(style));

    GameObject& checkButton = uiObject(gamePanel, "CheckButton", {1, 0}, {1, 0}, {-280, 90}, {120, 120});
    checkButton.addComponent<engine::Image>();
    showFace(checkButton, iconFace("check"));
    // The check button calls a component of its own, while the other controls call the game
    // directly.
    auto& check = checkButton.addComponent<faunix::checkAnswer>();
    checkButton.addComponent<engine::Button>().addCall(check, "checkAnswerQuiz");
    // Built without its label: that text has to be number 4, so it is added after the two notices
    // have taken 2 and 3.
    GameObject& next = uiObject(gamePanel, "NextButton", {1, 0}, {1, 0}, {-120, 90}, {200, 120});
    next.addComponent<engine::Image>().color = {0.16f, 0.71f, 0.96f, 1};
    next.addComponent<engine::Button>().addCall(game, "nextStage");
    iconButton(gamePanel, "RestartButton", {0, 0}, {120, 90}, "restart", game, "restartStage");

    // The result notice (0) with its right (1) and wrong (2) contents: fixed texts 2 and 3.
    GameObject& result = uiObject(canvas, "ResultNotice", {.5f, .5f}, {.5f, .5f}, {0, 190}, {700, 160});
    GameObject& right = notice(result, "Right", {0.30f, 0.69f, 0.31f, .9f}, game);
    GameObject& wrong = notice(result, "Wrong", {0.93f, 0.33f, 0.31f, .9f}, game);
    // The notice and both contents are switched off separately, so showing a result means
    // activating the parent and one of the two.
    result.setActive(false);
    right.setActive(false);
    wrong.setActive(false);

    // Fixed texts 4 and 5: the next button's label and the picture's caption.
    game.textEditObj.push_back(text(uiObject(next, "Label", {0, 0}, {1, 1}), 40, Color::white()));
    // The picture's lower edge is at 190 - 160 = 30, so the caption is centred at 5 and spans -17
    // to 27, just above the row's top at -25.
    game.textEditObj.push_back(text(uiObject(picture, "Caption", {.5f, 0}, {.5f, 0}, {0, -25}, {360, 44}), 32));

    // The final panel: its first child holds the score.
    GameObject& final = uiObject(canvas, "FinalPanel", {.5f, .5f}, {.5f, .5f}, {}, {800, 500});
    final.addComponent<engine::Image>().color = {1, 1, 1, .95f};
    // Must be created before the buttons to be child 0. It takes the upper 60 percent of the
    // panel, 300 of 500 units, clear of the buttons.
    text(uiObject(final, "Score", {0, .4f}, {1, 1}), 140);
    iconButton(final, "PlayAgain", {.5f, 0}, {-100, 100}, "restart", game, "restartStage");
    iconButton(final, "BackToCards", {.5f, 0}, {100, 100}, "back", game, "backtoArMode");
    final.setActive(false);
    // Filled last because it needs objects from all the sections above.
    game.NotifPanel = {result, right, wrong, gamePanel, final};  // by SpellingNotice

    // A child of the canvas, not of the game panel, so it stays when that panel is hidden.
    iconButton(canvas, "BackButton", {0, 1}, {120, -80}, "back", game, "backtoArMode");
}

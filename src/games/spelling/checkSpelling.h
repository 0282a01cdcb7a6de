#pragma once
// checkSpelling: the spelling game, on the screen's object "Canvas".
//
// When it starts: the folders (below), the row text, then a new game (the restart routine).
//   imagepath            Android: data + "!/assets/Resources/BigAnimalImage/"; iPhone: data +
//                        "/Raw/Resources/BigAnimalImage/"; macOS player: data +
//                        "/Data/StreamingAssets/Resources/BigAnimalImage/"; others: data +
//                        "/StreamingAssets/Resources/BigAnimalImage/"
//   offlinethumbTexPath  the info folder: persistent + "/Resources/info/" on Android and iPhone,
//                        data + "/Data/StreamingAssets/Resources/info/" on the macOS player, data +
//                        "/StreamingAssets/Resources/info/" elsewhere
//   offlinePath          "file:" (macOS player) or "file://" + the info folder
// Pictures are read from "jar:file://" + imagepath on Android, "file:" on the macOS player and
// "file://" elsewhere.
//
// Restart routine (restartStage, key G, and the start): after 0.25 s a new game: Cams on, score 0,
// posStage 0, levelQuiz 1, final panel hidden, NotifPanel[3] shown, the final score "0". The language
// file of the stored "Language" is read: any request error, or an answer that is not a language data
// record, keeps the names read before. Otherwise rtllanguage = its "rtl", each fixed text k =
// "ui"[28 + k] (line breaks; right to left converted when rtl; filling stops past the end of "ui"),
// the flag picture language + "Flag.vorn" is shown when it loads, and the names are the file's
// "ANIMAL_NAME" (at most 26), each keeping its index. The names are shuffled and the first stage is
// built. With no names read at all no stage is built (logged).
//
// The pieces of a stage are named by their place in the word, so a scenario can aim at them: the
// row holds "Slot<i>" and "Space<i>" and the end piece "End"; tile "Tile<i>" carries letter i of the
// shuffled word.
//
// A word is counted in characters (Unicode code points, never bytes) and shown in upper case, one
// code point to one. Words of 12 characters or more, and empty ones, are skipped while a playable
// one follows. H and nextStage never move posStage past the last name.

#include <cstdint>
#include <string>
#include <vector>

#include "games/spelling/IHasChanged.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace faunix {

// Slots of checkSpelling::NotifPanel.
enum class SpellingNotice : std::size_t {
    Result = 0,  // the result notice
    Right = 1,   // its right-answer content
    Wrong = 2,   // its wrong-answer content
    Game = 3,    // shown while a game runs, hidden at its end
    Final = 4,   // the final panel; its first child holds the score text
};

// Slots of checkSpelling::PanelGame.
enum class SpellingPanel : std::size_t {
    Tray = 0,  // the tile tray
    Row = 1,   // the slot row's container (the same object as slots)
};

// Slots of checkSpelling::slotObj.
enum class SpellingPiece : std::size_t {
    Slot = 0,   // an empty letter slot
    Space = 1,  // the space piece
    End = 2,    // the end piece
};

class checkSpelling : public engine::Component, public IHasChanged {
    ENGINE_COMPONENT(checkSpelling)

public:
    static constexpr int firstText = 28;  // "ui" index of the first fixed text
    static constexpr std::size_t nameCount = 26;
    static constexpr std::size_t longName = 12;  // characters; such names are skipped
    static constexpr int stages = 10;
    static constexpr float restartDelay = .25f;
    static constexpr float flashStep = .02f;
    static constexpr float flashHold = 3.f;

    engine::Ref<engine::GameObject> slots;   // the slot row: the slot pieces in word order, the end piece last
    std::string inventoryText;               // the word the letters in the slots now form
    engine::Ref<engine::Text> languageInfo;  // not written
    engine::Ref<engine::Text> infoStage;
    std::vector<engine::Ref<engine::GameObject>> NotifPanel;  // by SpellingNotice
    engine::Ref<engine::Image> animalPic;
    std::string language;
    std::int32_t score = 0;
    std::vector<std::string> listAnimal;      // the language's names, shuffled
    std::vector<std::int32_t> posAnimalList;  // each name's index in the language file
    std::int32_t posStage = 0;
    std::int32_t levelQuiz = 1;
    std::vector<engine::Ref<engine::GameObject>> PanelGame;  // by SpellingPanel
    std::vector<engine::Prefab> slotObj;                     // by SpellingPiece
    std::vector<engine::Prefab> puzzleObj;                   // letter tiles in seven styles
    std::string imagepath;
    std::string offlinethumbTexPath;
    std::string offlinePath;
    engine::Ref<engine::GameObject> animal3d;  // its children: the 3D animals in the file's name order
    engine::Ref<engine::GameObject> flag;      // its first child's image shows the flag
    engine::Ref<engine::GameObject> Cams;
    bool rtllanguage = false;
    std::vector<engine::Ref<engine::Text>> textEditObj;

    // Tile style of a letter: A to Z by alphabet position modulo 7; any other character -1 (a
    // random style from 0 to 5 is drawn for it).
    static int tileStyle(char32_t letter);

    // The slot's object; IndexOutOfRange / MissingReference when the scene left it unset.
    engine::GameObject& notice(SpellingNotice slot) const;
    engine::GameObject& panel(SpellingPanel slot) const;
    const engine::Prefab& piece(SpellingPiece slot) const;

    void start() override;
    void update() override;

    void HasChanged() override;
    void checkAnswer();
    void nextStage();
    void restartStage();
    void backtoArMode();

    // The address prefix of the pictures for the platform ("jar:file://", "file:" or "file://").
    std::string pictureAddressPrefix() const;
    // Builds the stage at posStage (getAnimalImage); false (logged) when there is no word to build.
    bool getAnimalImage();
    // The current name, or empty when there is none.
    const std::string& currentName() const;

private:
    void rebuildRowText();
};

}  // namespace faunix

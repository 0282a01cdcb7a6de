/*
 * Runs the spelling game: it picks a name, lays out a row of slots and a tray of shuffled letter
 * tiles, and judges the word formed in the row. start() sets the folders and launches the restart
 * routine, which resets the counters, reads the language file, shuffles the names and ends in
 * getAnimalImage(). A drop then calls HasChanged(), which rebuilds inventoryText; checkAnswer()
 * compares that text with currentName(), and nextStage() builds the following stage. listAnimal
 * and posAnimalList are parallel and must change together. Downloads and the flash are routines,
 * so game state can change while they wait.
 */
#include "games/spelling/checkSpelling.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "games/spelling/slot.h"
#include "localisation/LanguageText.h"
#include "localisation/textData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Routine.h"
#include "platform/core/Texture.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/io/Utf8.h"
#include "platform/io/Web.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"
#include "shell/SceneNames.h"

namespace faunix {

ENGINE_ACTIONS(checkSpelling, checkAnswer, nextStage, restartStage, backtoArMode)

namespace {

constexpr char32_t space = U' ';

void setActive(const engine::Ref<engine::GameObject>& object, bool active) { object.require().setActive(active); }

// An unset entry is refused like an index past the end; the text in what names the list in the
// message.
engine::GameObject& entry(const std::vector<engine::Ref<engine::GameObject>>& list, std::size_t index,
                          const char* what) {
    if (index >= list.size() || !list[index])
        throw engine::IndexOutOfRange(std::string("checkSpelling.") + what + " has no entry " + std::to_string(index));
    return list[index].require();
}

// The final panel's score text: the first child of NotifPanel[4].
engine::Text* finalScoreText(const checkSpelling& game) {
    // Callers test the result for nullptr, so a final panel without a child or a text just goes
    // without a score.
    engine::GameObject& final = game.notice(SpellingNotice::Final);
    if (final.childCount() == 0) return nullptr;
    return final.child(0).getComponentInChildren<engine::Text>(true);
}

// A picture file, decoded; nullptr when the request failed or the bytes are not an image.
std::shared_ptr<engine::Texture> pictureFrom(const engine::WebRequest& request, std::string name, engine::Log& log) {
    if (!request.succeeded()) {
        log.warning("checkSpelling: " + request.url() + ": " + request.error());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::Texture> texture = engine::Texture::loadImage(request.data(), std::move(name), &error);
    if (!texture) log.warning("checkSpelling: " + request.url() + " is not a picture: " + error);
    return texture;
}

// The address and name are taken by value because the routine goes on after the caller's
// temporaries are gone; game is held by reference and has to outlive it. A failed download leaves
// the former picture in place.
engine::Routine showPicture(checkSpelling& game, std::string address, std::string name) {
    std::shared_ptr<engine::WebRequest> request = game.engine().web().get(std::move(address));
    co_await request;
    if (auto texture = pictureFrom(*request, std::move(name), game.log()))
        game.animalPic.require().sprite = engine::Sprite::create(std::move(texture));
}

engine::Routine restartRoutine(checkSpelling& game) {
    co_await engine::seconds(checkSpelling::restartDelay);
    // This local has the same name as the namespace. Lookup before :: ignores variables, so
    // engine::WebRequest below still names the type.
    engine::Engine& engine = game.engine();
    setActive(game.Cams, true);
    game.score = 0;
    game.posStage = 0;
    game.levelQuiz = 1;
    game.notice(SpellingNotice::Final).setActive(false);
    game.notice(SpellingNotice::Game).setActive(true);
    if (engine::Text* scoreText = finalScoreText(game)) scoreText->text = "0";

    // Read anew at each restart, so a language stored since the last game takes effect now.
    game.language = currentLanguage(engine.prefs());
    const std::string address = game.offlinePath + "LanguageData" + game.language + ".txt";
    std::shared_ptr<engine::WebRequest> request = engine.web().get(address);
    co_await request;
    engine::JsonResult<textData> read;
    // A failure is only logged; the shuffle and the stage build at the end still run on the names
    // already held.
    if (!request->succeeded())
        game.log().warning("checkSpelling: " + address + ": " + request->error());
    else if (read = engine::fromJson<textData>(request->text()); !read.ok)
        game.log().warning("checkSpelling: " + address + " is not a language data file: " + read.error);

    if (read.ok) {
        game.rtllanguage = read.value.rtl;
        const engine::RtlShaper& shaper = engine.service<engine::RtlShaper>();
        const std::vector<std::string>& ui = read.value.ui;
        for (std::size_t i = 0; i < game.textEditObj.size(); ++i) {
            // With 30 entries in ui, i = 0 and 1 take ui[28] and ui[29], and i = 2 ends the loop.
            const std::size_t index = checkSpelling::firstText + i;
            if (index >= ui.size()) break;
            if (engine::Text* text = game.textEditObj[i].get())
                text->text = languageDataLine(ui[index], game.rtllanguage, shaper);
        }

        const std::string flagAddress = game.offlinePath + game.language + "Flag.vorn";
        std::shared_ptr<engine::WebRequest> flagRequest = engine.web().get(flagAddress);
        co_await flagRequest;
        if (auto texture = pictureFrom(*flagRequest, game.language + "Flag", game.log())) {
            engine::GameObject& holder = game.flag.require();
            if (holder.childCount() > 0)
                if (auto* image = holder.child(0).getComponent<engine::Image>())
                    image->sprite = engine::Sprite::create(texture, 0, 0, texture->width(), texture->height(), 0, 0);
        }

        const std::vector<std::string>& names = read.value.ANIMAL_NAME;
        if (names.empty()) {
            game.log().warning("checkSpelling: " + address + " holds no animal names");
        } else {
            // Both lists get the same length, and posAnimalList starts again as 0, 1, 2 and so on,
            // which drops the order of an earlier shuffle.
            const std::size_t n = std::min(names.size(), checkSpelling::nameCount);
            game.listAnimal.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
            game.posAnimalList.resize(n);
            for (std::size_t i = 0; i < n; ++i) game.posAnimalList[i] = static_cast<std::int32_t>(i);
        }
    }

    // Shuffle the names and their indices in step.
    const int n = static_cast<int>(game.listAnimal.size());
    // Each place i swaps with a random place from i to n - 1. If Ant, Bear, Cat with indices 0, 1,
    // 2 becomes Cat, Bear, Ant, the indices become 2, 1, 0, so Cat still finds its own model and
    // picture.
    for (int i = 0; i < n; ++i) {
        const int j = engine.random().range(i, n);
        std::swap(game.listAnimal[static_cast<std::size_t>(i)], game.listAnimal[static_cast<std::size_t>(j)]);
        std::swap(game.posAnimalList[static_cast<std::size_t>(i)], game.posAnimalList[static_cast<std::size_t>(j)]);
    }
    game.getAnimalImage();
}

// The flash of an incomplete row: its empty slots turn light red one after another, then back to
// their own colour (white; the space piece, which is never flashed, stays invisible).
engine::Routine checkSlot(checkSpelling& game) {
    engine::GameObject& row = game.slots.require();
    if (auto* sound = row.getComponent<engine::AudioSource>()) sound->play();
    std::vector<engine::Ref<engine::Image>> pieces;
    std::vector<engine::Color> own;
    // The last child is the end piece and is left out. Writing i + 1 on the left keeps the
    // unsigned count from wrapping when the row is empty.
    for (std::size_t i = 0; i + 1 < row.childCount(); ++i)
        if (auto* image = row.child(i).getComponent<engine::Image>()) {
            // Kept as Ref and looked up again after each wait, because a new stage may destroy
            // these pieces while the flash is running.
            pieces.push_back(*image);
            own.push_back(image->color);
        }
    for (const engine::Ref<engine::Image>& piece : pieces) {
        engine::Image* image = piece.get();
        // A slot with a child holds a letter, so it is passed over without costing a flash step.
        if (!image || image->gameObject().childCount() > 0) continue;
        image->color = engine::Color{231 / 255.f, 119 / 255.f, 123 / 255.f, 1};
        co_await engine::seconds(checkSpelling::flashStep);
    }
    // Four empty slots take 0.08 s to light up, then the colours stay for 3 s before they are put
    // back.
    co_await engine::seconds(checkSpelling::flashHold);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (engine::Image* image = pieces[i].get()) image->color = own[i];
}

// Takes every piece out of `holder` at once (so the new row is alone in it) and destroys them.
void clearPieces(engine::GameObject& holder) {
    // Detaching is what shortens the child list the loop counts, whenever destroy() takes effect;
    // without it the old pieces could still be counted in the new row.
    while (holder.childCount() > 0) {
        engine::GameObject& piece = holder.child(holder.childCount() - 1);
        piece.setParent(nullptr, false);
        piece.destroy();
    }
}

engine::GameObject& place(engine::Engine& engine, const engine::Prefab& prefab, engine::GameObject& parent) {
    engine::GameObject& piece = engine.instantiate(prefab, &parent);
    // Set after parenting, so the piece has local scale 1 whatever scale the prefab carries.
    piece.transform().setLocalScale({1, 1, 1});
    return piece;
}

}  // namespace

engine::GameObject& checkSpelling::notice(SpellingNotice slot) const {
    return entry(NotifPanel, static_cast<std::size_t>(slot), "NotifPanel");
}

engine::GameObject& checkSpelling::panel(SpellingPanel slot) const {
    return entry(PanelGame, static_cast<std::size_t>(slot), "PanelGame");
}

const engine::Prefab& checkSpelling::piece(SpellingPiece slot) const {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= slotObj.size() || !slotObj[index])
        throw engine::IndexOutOfRange("checkSpelling.slotObj has no entry " + std::to_string(index));
    return slotObj[index];
}

int checkSpelling::tileStyle(char32_t letter) {
    // A gives 0, G gives 6, H starts again at 0 and Z gives 25 % 7 = 4. Lower case letters fall
    // through to -1, so the caller converts to upper case first.
    if (letter >= U'A' && letter <= U'Z') return static_cast<int>(letter - U'A') % 7;
    return -1;
}

std::string checkSpelling::pictureAddressPrefix() const {
    switch (engine().application().platform) {
        // On Android imagepath points inside the application package, after the "!", which takes a
        // jar address; offlinePath uses a plain file address because it leads to the persistent
        // folder.
        case engine::Platform::Android: return "jar:file://";
        case engine::Platform::OSXPlayer: return "file:";
        default: return "file://";
    }
}

void checkSpelling::start() {
    rtllanguage = false;
    const engine::Application& app = engine().application();
    std::string prefix = "file://";
    switch (app.platform) {
        case engine::Platform::Android:
            imagepath = app.dataPath + "!/assets/Resources/BigAnimalImage/";
            offlinethumbTexPath = app.persistentDataPath + "/Resources/info/";
            break;
        case engine::Platform::IPhonePlayer:
            imagepath = app.dataPath + "/Raw/Resources/BigAnimalImage/";
            offlinethumbTexPath = app.persistentDataPath + "/Resources/info/";
            break;
        case engine::Platform::OSXPlayer:
            imagepath = app.dataPath + "/Data/StreamingAssets/Resources/BigAnimalImage/";
            offlinethumbTexPath = app.dataPath + "/Data/StreamingAssets/Resources/info/";
            prefix = "file:";
            break;
        case engine::Platform::Other:
            imagepath = app.dataPath + "/StreamingAssets/Resources/BigAnimalImage/";
            offlinethumbTexPath = app.dataPath + "/StreamingAssets/Resources/info/";
            break;
    }
    // Has to be complete before restartStage(), whose routine builds the language and flag
    // addresses from it.
    offlinePath = prefix + offlinethumbTexPath;
    HasChanged();
    restartStage();
    posStage = 0;
    levelQuiz = 1;
}

void checkSpelling::update() {
    const engine::Input& keys = input();
    if (keys.getKeyDown(engine::KeyCode::G)) restartStage();
    // The empty test matters: with no names the minimum would be -1. Unlike nextStage(), this key
    // leaves levelQuiz alone.
    if (keys.getKeyDown(engine::KeyCode::H) && !listAnimal.empty()) {
        posStage = std::min(posStage + 1, static_cast<std::int32_t>(listAnimal.size()) - 1);
        getAnimalImage();
    }
}

void checkSpelling::restartStage() {
    // Drops a restart that is still waiting or downloading, so two of them do not reset and
    // shuffle the same lists in turn.
    stopRoutine("restart");
    startRoutine(restartRoutine(*this), "restart");
}

const std::string& checkSpelling::currentName() const {
    // Gives the empty case something lasting to refer to. Otherwise the result refers into
    // listAnimal, so it must not be kept across a restart.
    static const std::string none;
    if (posStage < 0 || static_cast<std::size_t>(posStage) >= listAnimal.size()) return none;
    return listAnimal[static_cast<std::size_t>(posStage)];
}

// Works in a fixed order: reset the display, empty tray and row, settle posStage on a playable
// name, place the pieces, then choose the model and request the picture. The early returns come
// after the clearing, so a failed build leaves no old pieces behind.
bool checkSpelling::getAnimalImage() {
    // Tests posStage as it stands on entry, before the search below may move it past a skipped
    // name.
    if (posStage == 0) score = 0;
    infoStage.require().text = std::to_string(levelQuiz) + " / " + std::to_string(stages);
    notice(SpellingNotice::Result).setActive(false);
    animalPic.require().gameObject().setActive(true);
    setActive(animal3d, false);
    engine::GameObject& tray = panel(SpellingPanel::Tray);
    engine::GameObject& row = panel(SpellingPanel::Row);
    clearPieces(tray);
    clearPieces(row);
    rebuildRowText();

    if (listAnimal.empty()) {
        log().warning("checkSpelling: there are no animal names for " + language + "; no stage is built");
        return false;
    }
    const auto count = static_cast<std::int32_t>(listAnimal.size());
    // The search looks forward only. If the name at 3 has 14 characters and the one at 4 has 6,
    // posStage becomes 4. If no playable name follows, posStage stays, and a long name there is
    // still used.
    posStage = std::clamp(posStage, 0, count - 1);
    for (std::int32_t p = posStage; p < count; ++p) {
        const std::size_t length = engine::utf8::length(listAnimal[static_cast<std::size_t>(p)]);
        if (length > 0 && length < longName) {
            posStage = p;
            break;
        }
    }
    const std::string& name = currentName();
    if (name.empty()) {
        log().warning("checkSpelling: the name at " + std::to_string(posStage) + " is empty; no stage is built");
        return false;
    }

    std::u32string word = engine::utf8::decode(name);
    // One code point maps to one, so positions in word match those in name and the length
    // checkAnswer() compares stays the same.
    for (char32_t& c : word) c = engine::utf8::toUpper(c);
    std::u32string letters = word;
    engine::Random& random = engine().random();
    const int length = static_cast<int>(letters.size());
    for (int i = 0; i < length; ++i) {
        const int j = random.range(i, length);
        // A swap that touches a space is skipped, so spaces keep their places: in "SEA LION" index
        // 3 stays a space. The loop below relies on this, as it tests word[i] but puts letters[i]
        // on the tile.
        if (letters[static_cast<std::size_t>(i)] != space && letters[static_cast<std::size_t>(j)] != space)
            std::swap(letters[static_cast<std::size_t>(i)], letters[static_cast<std::size_t>(j)]);
    }

    for (std::size_t i = 0; i < word.size(); ++i) {
        // A space gets no tile. As checkAnswer() compares the whole name, spaces included, the
        // space prefab must itself carry a slot with an item whose label is a space.
        if (word[i] == space) {
            place(engine(), piece(SpellingPiece::Space), row).setName("Space" + std::to_string(i));
            continue;
        }
        place(engine(), piece(SpellingPiece::Slot), row).setName("Slot" + std::to_string(i));
        int style = tileStyle(letters[i]);
        // The upper bound is exclusive, so a character outside A to Z draws a style from 0 to 5.
        if (style < 0) style = random.range(0, 6);
        if (static_cast<std::size_t>(style) >= puzzleObj.size() || !puzzleObj[static_cast<std::size_t>(style)])
            throw engine::IndexOutOfRange("checkSpelling.puzzleObj has no entry " + std::to_string(style));
        engine::GameObject& tile = place(engine(), puzzleObj[static_cast<std::size_t>(style)], tray);
        tile.setName("Tile" + std::to_string(i));
        // The label is expected at the first child of the tile's first child; a template built
        // otherwise stops the stage with an exception.
        engine::GameObject* face = tile.childCount() > 0 ? &tile.child(0) : nullptr;
        engine::GameObject* letter = face && face->childCount() > 0 ? &face->child(0) : nullptr;
        engine::Text* text = letter ? letter->getComponent<engine::Text>() : nullptr;
        if (!text) throw engine::MissingReference("checkSpelling: a tile template has no letter label");
        text->text = engine::utf8::encode(letters[i]);
    }
    // Must be placed last, because checkSlot() leaves out the row's last child.
    place(engine(), piece(SpellingPiece::End), row).setName("End");
    rebuildRowText();

    // The index from the language file, not posStage, selects both the model and the picture,
    // since the names are shuffled. at() throws if the two lists ever differ in length.
    const std::int32_t animal = posAnimalList.at(static_cast<std::size_t>(posStage));
    engine::GameObject& animals = animal3d.require();
    // The parent is inactive at this point; choosing the child now means checkAnswer() only has to
    // switch the parent on.
    for (std::size_t i = 0; i < animals.childCount(); ++i) animals.child(i).setActive(false);
    if (static_cast<std::size_t>(animal) < animals.childCount())
        animals.child(static_cast<std::size_t>(animal)).setActive(true);

    // Stops the request of the stage before, so a late answer cannot put its picture over the new
    // one.
    stopRoutine("picture");
    startRoutine(showPicture(*this, pictureAddressPrefix() + imagepath + std::to_string(animal) + ".vorn",
                             std::to_string(animal)),
                 "picture");
    return true;
}

void checkSpelling::rebuildRowText() {
    std::string text;
    // Child order gives the letter order. Children without a slot, or whose slot is empty, add
    // nothing, so a gap shortens the text instead of leaving a mark in it.
    if (engine::GameObject* row = slots.get())
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            const faunix::slot* place = row->child(i).getComponent<faunix::slot>();
            engine::GameObject* item = place ? place->item() : nullptr;
            if (!item || item->childCount() == 0) continue;
            if (const auto* letter = item->child(0).getComponentInChildren<engine::Text>(true)) text += letter->text;
        }
    inventoryText = std::move(text);
}

void checkSpelling::HasChanged() {
    // The text is refreshed first so that the next checkAnswer() sees the drop; hiding the notices
    // then clears a verdict that belonged to the former row.
    rebuildRowText();
    for (SpellingNotice n : {SpellingNotice::Result, SpellingNotice::Right, SpellingNotice::Wrong})
        notice(n).setActive(false);
}

void checkSpelling::checkAnswer() {
    const std::string& name = currentName();
    if (name.empty()) return;  // no stage was built
    // Characters are counted, not bytes, so an accented letter counts once. A row of another
    // length only flashes: it gets no verdict and cannot end the game.
    if (engine::utf8::length(inventoryText) != engine::utf8::length(name)) {
        startRoutine(checkSlot(*this), "checkSlot");
        return;
    }
    notice(SpellingNotice::Result).setActive(true);
    // The tiles carry upper case letters, so the name is converted too: "Bear" is matched by
    // "BEAR".
    if (inventoryText == engine::utf8::toUpper(name)) {
        ++score;
        notice(SpellingNotice::Wrong).setActive(false);
        notice(SpellingNotice::Right).setActive(true);
        animalPic.require().gameObject().setActive(false);
        setActive(animal3d, true);
    } else {
        notice(SpellingNotice::Right).setActive(false);
        notice(SpellingNotice::Wrong).setActive(true);
    }
    // At level 10 the first full row ends the game, right or wrong. This comes after the verdict
    // so that the score shown includes the last answer.
    if (levelQuiz == stages) {
        notice(SpellingNotice::Final).setActive(true);
        notice(SpellingNotice::Game).setActive(false);
        if (engine::Text* scoreText = finalScoreText(*this)) scoreText->text = std::to_string(score);
    }
}

void checkSpelling::nextStage() {
    if (levelQuiz > stages) return;
    // posStage is a place in the shuffled names and levelQuiz counts stages, so they drift apart
    // when names are skipped: if stage 1 moved from 0 to 1, stage 2 starts its search at 2.
    if (!listAnimal.empty()) posStage = std::min(posStage + 1, static_cast<std::int32_t>(listAnimal.size()) - 1);
    ++levelQuiz;
    getAnimalImage();
}

void checkSpelling::backtoArMode() { engine().scenes().loadScene(feedingSceneName); }

}  // namespace faunix

#pragma once
// changelanguagebtn: builds the language panel's list, on the same object as MainDataAnimal.
//
//   LoadDataFlag             builds the list once (nothing when parLangbtn already has children).
//   updatelanguageflaglist   the stored "Language" ("english" stored when empty); one button from
//                            langBtn under parLangbtn per entry of "listlanguage", named after the
//                            language, scale 1: child 0 label = short label in upper case, child 1
//                            image = language + "Flag" (pivot lower left), child 2 = the download
//                            badge, shown while no voice-over pack of the language is stored (never
//                            for "english"). The current language's flag goes to flag and flagbtn,
//                            and the marker (MainDataAnimal::posLanguage) sits on its button. The
//                            voice-over module's loader is shown while the list is built.
//   start                    flag and flagbtn show the stored language's flag ("english" when
//                            empty) before the panel has ever been opened (nothing when there is
//                            no such picture).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"

namespace engine {
class Application;
class Button;
class GameObject;
class Image;
class Resources;
}  // namespace engine

namespace faunix {

class changelanguagebtn : public engine::Component {
    ENGINE_COMPONENT(changelanguagebtn)

public:
    engine::Ref<engine::GameObject> parLangbtn;  // the container of the language buttons
    engine::Ref<engine::Image> flag;             // the current language's flag
    engine::Ref<engine::Image> flagbtn;          // the same on the menu button
    engine::Prefab langBtn;                      // one button: 0 label, 1 flag image, 2 download badge
    engine::Ref<engine::Button> btn;             // the button created last
    std::string languageTmp;                     // the language being processed

    void start() override;
    void LoadDataFlag();
    void updatelanguageflaglist();

    // The picture language + "Flag" as a sprite with its pivot at the lower-left corner.
    static std::shared_ptr<engine::Sprite> flagSprite(const engine::Resources& resources, const std::string& language);
    // The stored voice-over pack of the language's "3rdGrade" series (its download decides the badge).
    static std::filesystem::path voicePackFile(const engine::Application& app, std::string_view language);
};

// Puts a marker under `parent` at position 0: anchored position when `anchored`, else the local
// position (for an interface object, that of its pivot).
void placeMarker(engine::GameObject& marker, engine::GameObject& parent, bool anchored);

}  // namespace faunix

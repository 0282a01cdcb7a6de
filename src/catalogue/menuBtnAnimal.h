#pragma once
// menuBtnAnimal: the menu controller of the library's secondary scene, which returns to the main AR
// scene.
//
//   start (a routine)  rtllanguage = false; sizebtntools = the height of label 0. On an "iPad"
//                      the stereo-viewer button hides and the tool bar's mask comes on. language =
//                      the stored "Language" ("english" when empty); each title source of ASAnimal
//                      gets entry i of that language's clip list (ACEnglish for any language
//                      without its own). Then the language data file is read (an error answer
//                      leaves the labels as they are) and label k gets "ui"[34 + k]:
//                        right to left, label 2: "ui"[36] word-wrapped at the label's width x the
//                          canvas scale factor x 0.85, measured in arabicStyle at a font size of
//                          screen height x 0.025 (rounded down); an upper-left label turns upper-right.
//                        right to left, other labels: the converted text.
//                        left to right: labels 0 and 1 get 40 % of the starting height when their
//                          text is longer than 20 characters (the full height otherwise); label 12
//                          is aligned upper-left.
//                      "<br>" (and ">br<" in right-to-left files) become line feeds.
//   closePanel(obj)    destroys obj; openMenu / closeMenu show / hide an object.
//   backToMain         destroys panelChain (if set), shows panelInteraction, opens
//                      "CardBoardPlusNewAnimal".
//   toolsbtnfcn(which)  tool t = 2 when which is non-zero, else 1 (panelAR[t], indicator = child t of
//                      panelAR[0]); the other tool o = 3 - t. An open tool t closes both tools and
//                      indicators; otherwise tool t opens and tool o closes.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Texture.h"
#include "platform/ui/RtlShaper.h"
#include "shell/SceneNames.h"

namespace engine {
class AudioSource;
class Camera;
class Canvas;
class GameObject;
class Mask;
class Text;
}  // namespace engine

namespace faunix {

class menuBtnAnimal : public engine::Component {
    ENGINE_COMPONENT(menuBtnAnimal)

public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    static constexpr int firstIndex = 34;         // label k shows "ui"[34 + k]
    static constexpr std::size_t longLabel = 20;  // characters beyond which labels 0 and 1 shrink
    static constexpr const char* mainScene = mainSceneName;

    std::vector<std::shared_ptr<engine::Texture>> textBtn;  // not read
    std::vector<engine::Ref<engine::Camera>> myCam;         // not read
    bool ARVRmode = false;                                  // not read
    engine::Ref<engine::GameObject> panelInteraction;       // shown when returning to the main scene
    engine::Ref<engine::GameObject> panelChain;             // destroyed when returning, if set
    Clips ACEnglish, ACSpanish, ACFrench, ACTurkish, ACGerman, ACChinese, ACBahasa, ACJapanese, ACKorean, ACArabic,
        ACHebrew, ACThai, ACPersian, ACItalian;              // title clips per language, index-aligned with ASAnimal
    std::vector<engine::Ref<engine::AudioSource>> ASAnimal;  // one title source per animal
    std::string language;
    std::vector<engine::Ref<engine::Text>> textEditObj;    // label k from "ui"[34 + k]
    engine::Ref<engine::GameObject> canvass;               // not read
    engine::Ref<engine::GameObject> vrbtn;                 // the stereo-viewer button
    engine::Ref<engine::Mask> rectTools;                   // the tool bar's mask
    engine::Ref<engine::Canvas> cnvs;                      // its scale factor sizes the wrapped label
    engine::TextStyle arabicStyle;                         // measures the wrapped right-to-left label
    float sizebtntools = 0;                                // label 0's height at start
    bool rtllanguage = false;                              // the language data file's "rtl"
    std::vector<engine::Ref<engine::GameObject>> panelAR;  // [0] tool bar (children 1, 2: indicators), [1], [2] tools

    // The clip list of a language (ACEnglish for any language without its own).
    const Clips& clipsFor(const std::string& language) const;
    // Labels 0 and 1 of a left-to-right file: the height for their text.
    static float labelHeight(const std::string& text, float startHeight);

    void start() override;
    engine::Routine Start();

    void closePanel(const engine::Ref<engine::GameObject>& pnlObj);
    void openMenu(const engine::Ref<engine::GameObject>& gm);
    void closeMenu(const engine::Ref<engine::GameObject>& gm);
    void backToMain();
    void toolsbtnfcn(int which);
};

}  // namespace faunix

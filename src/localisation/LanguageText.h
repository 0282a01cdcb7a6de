#pragma once
// What every reader of the language files shares: the current language, where the language data
// files are, the line-break marks, and the reading routine of "LanguageData" + language + ".txt".
//
// Reading a language data file (readLanguageData): the file of the stored "Language" ("english"
// when missing or empty) is requested from the platform's folder; on an error answer, or an answer
// that is not a language data record, nothing changes. Otherwise label k of the list (empty slots
// skipped) gets "ui"[first + k] with "<br>" made a line feed and, when the file's "rtl" is true,
// ">br<" too and the right-to-left conversion applied; a label past the end of "ui" stops the
// filling there. Here the file's "rtl" decides, not the language's name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/InterfaceText.h"
#include "localisation/textData.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Application;
class Engine;
class Component;
class Prefs;
class RtlShaper;
class Text;
}  // namespace engine

namespace faunix {

// The stored "Language", or "english" when it is missing or empty.
std::string currentLanguage(const engine::Prefs& prefs);
// "arabic", "persian" and "hebrew": their titles, descriptions and interface texts are converted.
bool isRightToLeftLanguage(std::string_view language);

std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// The address of the folder of the language data files (ends with "/"), by platform: Android and
// iOS persistent + "/Resources/info/", macOS player data + "/Data/StreamingAssets/Resources/info/",
// others data + "/StreamingAssets/Resources/info/", each as a file address with every path
// segment escaped (engine::uri::fileUrl).
std::string languageDataFolder(const engine::Application& app);
// The folder + "LanguageData" + language + ".txt".
std::string languageDataAddress(const engine::Application& app, std::string_view language);

// One text of a language data file as a label shows it.
std::string languageDataLine(std::string text, bool rtl, const engine::RtlShaper& shaper);
// An interface text as a label shows it: "<br>" a line feed, "<br />" and "<br/>" removed.
std::string interfaceLabelText(std::string text);

// Entry "menu " + idx of the interface-text resource "animal_" + language + "_ui" as stored.
// Throws (ScriptError, KeyNotFound) when the resource, its "ui" entry or the key is missing.
std::string interfaceTextValue(engine::Engine& engine, const std::string& language, int idx);
// The interface text in the stored language as a label shows it (right to left converted for
// "arabic", "persian" and "hebrew", line by line); empty when it is missing.
std::string shownInterfaceText(engine::Engine& engine, InterfaceText text);

struct LanguageDataRead {
    bool ok = false;  // the file was read (the labels were filled)
    std::string language;
    textData data;
};

// The reading routine described above; `result` (may be null) receives what was read.
engine::Routine readLanguageData(engine::Component& owner, int first, std::vector<engine::Ref<engine::Text>> labels,
                                 std::shared_ptr<LanguageDataRead> result);

}  // namespace faunix

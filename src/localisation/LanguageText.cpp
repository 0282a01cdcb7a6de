/*
 * Feeds labels from two sources: interface-text resources, looked up by key and parsed at each
 * call, and language data files, fetched by a web request and indexed by position. On both paths
 * break marks become line feeds before any right-to-left conversion, so that lines keep their
 * order. Failures end differently: interfaceTextValue throws, shownInterfaceText logs and returns
 * an empty string, and readLanguageData logs a warning and leaves the labels alone.
 */
#include "localisation/LanguageText.h"

#include "localisation/VornlangDataJSON.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/io/Uri.h"
#include "platform/io/Web.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"

namespace faunix {

std::string currentLanguage(const engine::Prefs& prefs) {
    std::string language = prefs.getString("Language");
    return language.empty() ? "english" : language;
}

bool isRightToLeftLanguage(std::string_view language) {
    return language == "arabic" || language == "persian" || language == "hebrew";
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "ba" into "baa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string languageDataFolder(const engine::Application& app) {
    switch (app.platform) {
        case engine::Platform::Android:
        case engine::Platform::IPhonePlayer: return engine::uri::fileUrl(app.persistentDataPath + "/Resources/info/");
        case engine::Platform::OSXPlayer:
            return engine::uri::fileUrl(app.dataPath + "/Data/StreamingAssets/Resources/info/");
        case engine::Platform::Other: break;
    }
    return engine::uri::fileUrl(app.dataPath + "/StreamingAssets/Resources/info/");
}

std::string languageDataAddress(const engine::Application& app, std::string_view language) {
    // The folder comes back already escaped, so only the file name is escaped here; a second pass
    // over the whole would turn each "%" into "%25".
    return languageDataFolder(app) + engine::uri::escapeSegment("LanguageData" + std::string(language) + ".txt");
}

std::string interfaceTextValue(engine::Engine& engine, const std::string& language, int idx) {
    const std::string resource = "animal_" + language + "_ui";
    const std::optional<std::string> text = engine.service<engine::Resources>().loadText(resource);
    if (!text) throw engine::ScriptError("the interface texts '" + resource + "' are missing");
    engine::JsonResult<VornlangDataJSON> read = engine::fromJson<VornlangDataJSON>(*text);
    if (!read.ok) throw engine::ScriptError("'" + resource + "' cannot be read: " + read.error);
    const VornlangItemList* ui = read.value.GetItem("ui");
    if (!ui) throw KeyNotFound("'" + resource + "' has no entry 'ui'");
    // The entry lives inside the local record, so the text is returned by value, copied out before
    // the record goes.
    return ui->GetValue("menu " + std::to_string(idx));
}

std::string shownInterfaceText(engine::Engine& engine, InterfaceText text) {
    const std::string language = currentLanguage(engine.prefs());
    std::string value;
    try {
        value = interfaceLabelText(interfaceTextValue(engine, language, textIndex(text)));
    } catch (const std::exception& error) {
        engine.log().error(std::string("Interface text ") + std::to_string(textIndex(text)) + ": " + error.what());
        return {};
    }
    return isRightToLeftLanguage(language) ? engine.service<engine::RtlShaper>().convert(value) : value;
}

std::string languageDataLine(std::string text, bool rtl, const engine::RtlShaper& shaper) {
    text = replaceAll(std::move(text), "<br>", "\n");
    if (!rtl) return text;
    // Both spellings of the mark must be line feeds before the conversion: "a<br>b>br<c" reaches
    // the shaper as three lines.
    return shaper.convert(replaceAll(std::move(text), ">br<", "\n"));
}

std::string interfaceLabelText(std::string text) {
    text = replaceAll(std::move(text), "<br>", "\n");
    text = replaceAll(std::move(text), "<br />", "");
    return replaceAll(std::move(text), "<br/>", "");
}

// Labels and result are taken by value, so the coroutine holds its own copies across the wait for
// the answer.
engine::Routine readLanguageData(engine::Component& owner, int first, std::vector<engine::Ref<engine::Text>> labels,
                                 std::shared_ptr<LanguageDataRead> result) {
    engine::Engine& engine = owner.engine();
    const std::string language = currentLanguage(engine.prefs());
    const std::string address = languageDataAddress(engine.application(), language);
    std::shared_ptr<engine::WebRequest> request = engine.web().get(address);
    co_await request;
    if (!request->succeeded()) {
        owner.log().warning(std::string(owner.className()) + ": " + address + ": " + request->error());
        co_return;
    }
    engine::JsonResult<textData> read = engine::fromJson<textData>(request->text());
    if (!read.ok) {
        owner.log().warning(std::string(owner.className()) + ": " + address +
                            " is not a language data file: " + read.error);
        co_return;
    }
    const engine::RtlShaper& shaper = engine.service<engine::RtlShaper>();
    const std::vector<std::string>& ui = read.value.ui;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        engine::Text* label = labels[k].get();
        // An empty slot still uses up its index: with first = 20 and the second slot empty, the
        // third label gets ui[22].
        if (!label) continue;
        const std::size_t index = static_cast<std::size_t>(first) + k;
        // The sign needs its own test: with first = -1 and k = 1 the unsigned sum wraps round to 0
        // and would pass the size check.
        if (first < 0 || index >= ui.size()) break;
        label->text = languageDataLine(ui[index], read.value.rtl, shaper);
    }
    // Comes after the loop because ui refers into the record that is moved away here. A list that
    // ran out of texts early still counts as ok.
    if (result) {
        result->ok = true;
        result->language = language;
        result->data = std::move(read.value);
    }
}

}  // namespace faunix

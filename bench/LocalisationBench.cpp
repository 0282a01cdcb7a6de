// Localisation: a confirmed change of language to Arabic in a main scene with every interface
// label a TextUI (titles of the whole catalogue converted, every label reloaded and converted,
// the flag), and the shaping of a 200-character Arabic paragraph.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/scenes/LanguagePanel.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/changelanguagebtn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"

namespace {

// Times two pieces of Arabic work: shaping one fixed paragraph, and confirming a switch from
// English to Arabic. The second builds a small scene by hand, with a catalogue component filled
// from the English descriptions, a language panel and a set of labels. It then picks and confirms
// Arabic over and over through the catalogue component's own button methods. Only the confirmation
// is timed, since the language has to be put back before each round.
const std::filesystem::path assets = faunix::App::defaultAssetsFolder();

// The paragraph: Arabic words, a number and a Latin name, 200 characters.
std::string arabicParagraph() {
    const std::string words = "يعيش النمل معًا في عائلات كبيرة تسمى مستعمرات وتستطيع النملة حمل 20 ضعف وزنها في Faunix ";
    std::string text;
    std::size_t characters = 0;
    // The index wraps to the start of the sentence, whose trailing space keeps the repeats apart
    // as words.
    for (std::size_t i = 0; characters < 200; i = (i + 1) % words.size()) {
        const auto c = static_cast<unsigned char>(words[i]);
        // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits. The
        // first letter is 0xD9 0x8A; 0xD9 masks to 0xC0 and counts, 0x8A masks to 0x80 and does
        // not.
        if ((c & 0xC0) != 0x80) ++characters;
        if (characters > 200) break;
        text += words[i];
    }
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    return text;
}

void BM_ShapeArabicParagraph(benchmark::State& state) {
    engine::Engine e;
    engine::RtlShaper& shaper = e.service<engine::RtlShaper>();
    const std::string paragraph = arabicParagraph();
    for (auto _ : state) benchmark::DoNotOptimize(shaper.convert(paragraph));
}
BENCHMARK(BM_ShapeArabicParagraph);

void BM_ConfirmArabic(benchmark::State& state) {
    engine::Engine e;
    e.service<engine::Resources>().setRoot(assets / "Resources");
    faunix::MainDataAnimal* data = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        data = &e.activeScene().createObject("Data").addComponent<faunix::MainDataAnimal>();
        const auto english =
            engine::Json::parse(e.service<engine::Resources>().loadText("animal_english_desc").value())["data"];
        std::vector<faunix::AnimData> records;
        for (std::size_t i = 0; i < english.size(); ++i) {
            std::string name = english[i]["item_name"].asString();
            // Shifts the first letter to upper case, so 'l' (108) becomes 76, 'L'. This holds only
            // for a non-empty name starting with a lowercase ASCII letter.
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            records.push_back({name, "", ""});
            // Filled in the same order as the records, so an index means the same animal in both
            // lists.
            data->animalname.push_back(name);
        }
        data->setAnimData(records);
        engine::GameObject& marker = canvas.createChild("PosObj");
        marker.createChild("Cell").createChild("Label").addComponent<engine::Text>();
        data->PosObj = marker;
        buildLanguagePanel(canvas, *data);
        // Gives the labels the enum values 0 to 47, one each.
        for (int i = 0; i < 48; ++i) addInterfaceText(canvas.createChild("Label" + std::to_string(i)), static_cast<faunix::InterfaceText>(i));
    }
    e.step();
    data->getComponent<faunix::changelanguagebtn>()->LoadDataFlag();
    engine::GameObject* arabic = e.findObject("Canvas/LanguagePanel/ListLanguage/arabic");
    if (!arabic) {
        state.SkipWithError("the language list was not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The previous round ended by confirming Arabic, so English is restored and Arabic picked
        // again while the clock is stopped.
        data->language = "english";
        data->changelanguageBtn(*arabic);
        state.ResumeTiming();
        data->confirmlanguageBtn();  // the catalogue's reload: titles, every label, the flag
    }
}
BENCHMARK(BM_ConfirmArabic)->Unit(benchmark::kMicrosecond);

}  // namespace

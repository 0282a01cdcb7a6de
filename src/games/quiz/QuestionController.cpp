/*
 * Fills the quiz questions with the texts of the current language when the component starts.
 * GetLang() loads and parses the resource for that language and hands the records to applyTexts(),
 * which writes them into the shared set in place. A failure before that step returns early with a
 * warning, so a bad file changes no question.
 */
#include "games/quiz/QuestionController.h"

#include <algorithm>
#include <cctype>

#include "localisation/LanguageText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace faunix {

ENGINE_ACTIONS(QuestionController, GetLang)

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for the negative values a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void QuestionController::GetLang() {
    const std::string source = "QuestData" + currentLanguage(engine().prefs());
    const std::optional<std::string> text = engine().service<engine::Resources>().loadText(source);
    if (!text) {
        log().warning("QuestionController: no question file " + source + "; the questions keep their scene texts");
        return;
    }
    std::string error;
    const std::optional<quetionDataParse> file = quetionDataParse::parse(*text, &error);
    if (!file) {
        log().warning("QuestionController: " + source + ": " + error + "; the questions keep their scene texts");
        return;
    }
    applyTexts(*file, *_QuestionsDataGrade1_3, source);
}

void QuestionController::applyTexts(const quetionDataParse& file, std::vector<QuestionData>& set,
                                    const std::string& source) {
    for (const listDataResult& entry : file.data) {
        bool used = false;
        // The loop goes on after a match: several questions may share one Answer, each with its
        // own IdContent.
        for (QuestionData& question : set) {
            if (!equalsIgnoringCase(entry.name, question.Answer)) continue;
            // Set before the range test, so an entry with a bad index is not reported as unmatched
            // too.
            used = true;
            if (question.IdContent < 0 || static_cast<std::size_t>(question.IdContent) >= entry.list_quest.size()) {
                log().warning("QuestionController: " + source + " has no question " +
                              std::to_string(question.IdContent) + " for '" + entry.name +
                              "'; that question keeps its scene texts");
                continue;
            }
            const questDataResult& texts = entry.list_quest[static_cast<std::size_t>(question.IdContent)];
            question.Name = texts.qlue;
            question.Description = texts.question;
            question.HasShown = false;
        }
        if (!used) log().warning("QuestionController: " + source + ": no question answers '" + entry.name + "'");
    }
}

}  // namespace faunix

#pragma once
// QuestionController: the quiz's question set. When it starts it loads the clue and question
// texts of the stored language from the text resource "QuestData" + language: every question
// whose Answer matches an entry's "name" (without regard to case) takes the clue and question at
// its IdContent. A question without a matching entry, or whose IdContent lies outside the entry's
// list, keeps its scene texts; a missing or unreadable file keeps all of them (each logged).
//
// The set is shared, not copied: the game controller holds the same set, so it sees the loaded
// texts whichever of the two starts first, and the shown marks it sets are the set's own.

#include <memory>
#include <string>
#include <vector>

#include "games/quiz/QuestionData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class QuestionController : public engine::Component {
    ENGINE_COMPONENT(QuestionController)

public:
    using QuestionSet = std::shared_ptr<std::vector<QuestionData>>;

    QuestionSet _QuestionsDataGrade1_3 = std::make_shared<std::vector<QuestionData>>();
    QuestionSet _QuesitonsDataGradePreSchool = std::make_shared<std::vector<QuestionData>>();

    const QuestionSet& QuestionsDataGrade1_3() const { return _QuestionsDataGrade1_3; }
    const QuestionSet& QuestionDtataGradePreSchool() const { return _QuesitonsDataGradePreSchool; }

    void start() override { GetLang(); }

    // Loads the texts of the stored language into the quiz's set.
    void GetLang();
    // Puts the texts of a parsed question file into `set`; problems go to the log.
    void applyTexts(const quetionDataParse& file, std::vector<QuestionData>& set, const std::string& source);
};

}  // namespace faunix

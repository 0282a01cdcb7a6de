#pragma once
// The quiz's plain records: a question of the set, a card in the answer area, a grade, and the
// question file ("QuestData" + language): {"data":[{"name":..,"list_quest":[{"id":..,"qlue":..,
// "question":..}, ...]}, ...]}.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace faunix {

struct QuestionData {
    std::string Name;    // the clue shown above the question
    std::string Answer;  // the answer name of the card that answers it
    std::shared_ptr<engine::Sprite> Image;
    std::string Description;     // the question text
    bool HasShown = false;       // drawn in this game
    std::int32_t IdContent = 0;  // index within its animal's list in the question file
};

struct AnswerData {
    std::string Name;
    std::int32_t Player = 0;
};

struct GradeData {
    std::int32_t Grade = 0;
    std::string GradeName;
};

struct questDataResult {
    std::string id;
    std::string qlue;
    std::string question;
};

struct listDataResult {
    std::string name;
    std::vector<questDataResult> list_quest;
};

struct quetionDataParse {
    std::vector<listDataResult> data;

    // Largest question file read; anything bigger is refused.
    static constexpr std::size_t maxBytes = 1 << 20;

    // The file's records; nullopt with the reason in *error for text that is too big, not JSON,
    // without a "data" array, or with an entry lacking a "name" or a "list_quest" array.
    static std::optional<quetionDataParse> parse(std::string_view text, std::string* error);
};

}  // namespace faunix

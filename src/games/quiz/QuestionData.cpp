/*
 * Turns the text of a question file into records, all or nothing: parse() checks size, JSON and
 * structure in that order and returns at the first problem, so a half-read result does not reach
 * the caller. Nothing is logged here; the reason goes back through error.
 */
#include "games/quiz/QuestionData.h"

#include "platform/io/Json.h"

namespace faunix {

std::optional<quetionDataParse> quetionDataParse::parse(std::string_view text, std::string* error) {
    // error may be null; the reason is then dropped.
    auto fail = [error](std::string why) -> std::optional<quetionDataParse> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Tested before parsing, so an oversized text costs no parser work.
    if (text.size() > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes");
    std::string parseError;
    const engine::Json root = engine::Json::parse(text, &parseError);
    if (!root.isValid()) return fail("not JSON: " + parseError);
    const engine::Json data = root["data"];
    if (!data.isArray()) return fail("no \"data\" array");

    quetionDataParse result;
    result.data.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const engine::Json entry = data[i];
        const engine::Json name = entry["name"];
        const engine::Json list = entry["list_quest"];
        if (!name.isString()) return fail("entry " + std::to_string(i) + " has no \"name\"");
        if (!list.isArray()) return fail("entry " + std::to_string(i) + " has no \"list_quest\" array");
        listDataResult& animal = result.data.emplace_back();
        animal.name = name.asString();
        animal.list_quest.reserve(list.size());
        for (std::size_t j = 0; j < list.size(); ++j) {
            const engine::Json q = list[j];
            // Unlike name and list_quest, these fields are taken without a type check.
            animal.list_quest.push_back({q["id"].asString(), q["qlue"].asString(), q["question"].asString()});
        }
    }
    return result;
}

}  // namespace faunix

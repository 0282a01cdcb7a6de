#pragma once
// textData: the language data file "LanguageData" + language + ".txt" (read with the field-by-name
// JSON mapping; members the file lacks stay empty).
//
//   rtl          the language is written right to left: readers convert every text they show
//   ui           interface texts by index; readers take their own range (28: spelling screen,
//                34: the secondary scene menu, 38: changeLanguage labels and the selfie screen)
//   ANIMAL_NAME  animal names, 0-25 read by the spelling game
//   ANIMAL_DESC  34 descriptions, gathered by the createjason tool (not read by the app)
//   the rest     product and quiz texts kept with the file (not read by the app)

#include <string>
#include <vector>

#include "platform/io/Json.h"

namespace faunix {

struct textData {
    bool rtl = false;
    std::string update;
    std::vector<std::string> ui;
    std::vector<std::string> ANIMAL_NAME;
    std::vector<std::string> ANIMAL_DESC;
    std::vector<std::string> app_product;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_1;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_2;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_3;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_4;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_5;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_6;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_7;
    std::vector<std::string> ANIMAL_QUEST_3RDGRADE_8;
    std::vector<std::string> ANIMAL_QUEST_PRESCHOOL_1;
    std::vector<std::string> ANIMAL_QUEST_PRESCHOOL_2;
    std::vector<std::string> ANIMAL_QUEST_PRESCHOOL_3;
    std::vector<std::string> ANIMAL_QUEST_PRESCHOOL_4;
    std::vector<std::string> ANIMAL_QUEST_PRESCHOOL_5;
};

ENGINE_JSON(textData, rtl, update, ui, ANIMAL_NAME, ANIMAL_DESC, app_product, ANIMAL_QUEST_3RDGRADE_1,
            ANIMAL_QUEST_3RDGRADE_2, ANIMAL_QUEST_3RDGRADE_3, ANIMAL_QUEST_3RDGRADE_4, ANIMAL_QUEST_3RDGRADE_5,
            ANIMAL_QUEST_3RDGRADE_6, ANIMAL_QUEST_3RDGRADE_7, ANIMAL_QUEST_3RDGRADE_8, ANIMAL_QUEST_PRESCHOOL_1,
            ANIMAL_QUEST_PRESCHOOL_2, ANIMAL_QUEST_PRESCHOOL_3, ANIMAL_QUEST_PRESCHOOL_4, ANIMAL_QUEST_PRESCHOOL_5)

// The language list resource "listlanguage": entry i of country is a language identifier, entry i
// of sk_country its short label (shown in upper case). The other members are not read.
struct languagelistdata {
    std::string thumb_url;
    std::vector<std::string> country;
    std::vector<std::string> sk_country;
    std::vector<std::string> rtl;
    std::vector<std::string> last_update;
};

ENGINE_JSON(languagelistdata, thumb_url, country, sk_country, rtl, last_update)

}  // namespace faunix

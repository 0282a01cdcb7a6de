#pragma once
// AnimData: one animal of the catalogue, set with the scene.

#include <string>

namespace faunix {

struct AnimData {
    std::string Name;       // the animal's identifier, also the name of its model and its list cell ("Dog")
    std::string TitleName;  // the display title in the current language; "_" stands for a space
    std::string Desc;       // a description kept with the scene; the app neither reads nor writes it
};

}  // namespace faunix

/*
 * Writes each known figure to disk as a .glb file, once the names used by the catalogue and the
 * cards are confirmed to have figures.
 */
#include "models/AppModels.h"

#include <algorithm>
#include <stdexcept>

#include "app/scenes/MainSceneCatalogue.h"
#include "cards/NewCardContent.h"
#include "models/AnimalFigures.h"
#include "platform/io/Files.h"

namespace faunix::tools {

std::vector<std::uint8_t> appModel(std::string_view name) { return models::figureOf(name).glb(name); }

std::vector<std::string> writeAppModels(const std::filesystem::path& folder) {
    const auto& names = models::figureNames();
    // The match is exact and case-sensitive, so "frog" would not find "Frog".
    auto known = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // These checks come before any disk access, so a missing figure throws with the folder
    // untouched.
    for (const auto& a : mainscene::catalogueAnimals())
        if (!known(a.name)) throw std::invalid_argument("the catalogue's " + a.name + " has no figure");
    for (const auto& c : mainscene::cardSpecs())
        if (!known(c.model))
            throw std::invalid_argument("card " + c.target + " shows " + c.model + ", which has no figure");
    if (!known(cards::newCard().model)) throw std::invalid_argument("the downloadable card's model has no figure");
    std::filesystem::create_directories(folder);
    for (const std::string& name : names) {
        std::string error;
        // "Frog" becomes Frog.glb in the folder; a failed write ends the loop, leaving files from
        // earlier passes in place.
        if (!engine::files::writeAtomic(folder / (name + ".glb"), appModel(name), &error))
            throw std::runtime_error(error);
    }
    return names;
}

}  // namespace faunix::tools

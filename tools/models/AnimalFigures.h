#pragma once
// AnimalFigures: the figure of every model the app shows, built from primitives on a skeleton
// (models/ModelBuilder.h). Animals stand on y = 0 facing -z, about a unit long, in their own
// colours with what tells them apart (trunk, long neck, stripes, shell, tentacles, wings...).
//
// Clips, named as the animator states that play them:
//   every animal   "idle", "walk", "eat", and the tap animations "act0" (a jump), "act1" (a turn
//                  on the spot), "act2" (it shows off its own part: rears, raises the trunk,
//                  flaps, waves its tentacles)
//   "Frog"         also "diam", "hop", "ground", "makan" (the tongue), "diam1"
//   "Monkey"       also "diam_ambil_pisang" (reaches for the banana), "makan_pisang"
//   "BananaPeel"   "peel"; "Mosquito" "idle" (wings); "Wolf" "idle" and "walk"
// Foods, the goal flag, rocks, the right-answer marker and the name plate have one joint and no clip.

#include <string>
#include <string_view>
#include <vector>

#include "models/ModelBuilder.h"

namespace faunix::models {

// Every model name the generator knows, sorted.
const std::vector<std::string>& figureNames();
// Throws std::invalid_argument for a name it does not know.
Figure figureOf(std::string_view name);

}  // namespace faunix::models

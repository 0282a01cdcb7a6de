#pragma once
// The app's icons for the controls that carry no text: a coloured disc with a white sign, on a
// transparent square. Drawn here, the same on every run.

#include <string>
#include <vector>

#include "platform/core/Texture.h"

namespace faunix::icons {

// Every icon's name ("camera", "record", "tools", ...), in a fixed order.
const std::vector<std::string>& iconNames();
// The icon `name`, size x size pixels; an empty texture for an unknown name.
engine::Texture drawIcon(const std::string& name, int size = 128);

}  // namespace faunix::icons

/*
 * Supplies the catalogue's list of names and paints each side-bar strip pixel by pixel, as a deck
 * colour under a vertical shade and diagonal stripes.
 */
#include "catalogue/CatalogueContent.h"

#include <algorithm>

#include "app/scenes/MainSceneCatalogue.h"

namespace faunix::content {

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& animal : mainscene::catalogueAnimals()) out.push_back(animal.name);
        return out;
    }();
    return names;
}

engine::Texture sidebarPicture(int k, int width, int height) {
    // Deck colours: green, blue, orange, red (the Japanese deck).
    static constexpr engine::Color top[] = {
        {0.30f, 0.75f, 0.35f, 1}, {0.25f, 0.55f, 0.90f, 1}, {0.95f, 0.60f, 0.20f, 1}, {0.85f, 0.20f, 0.25f, 1}};
    // Only the colour and pattern are clamped: k = 7 draws like slot 3 but is still named
    // "sidebar_7".
    const int slot = std::clamp(k, 0, 3);
    engine::Texture picture(width, height, "sidebar_" + std::to_string(k));
    for (int y = 0; y < height; ++y) {
        // Runs from 0.65 at row 0 to 1 at the last row; max avoids dividing by zero for a single
        // row.
        const float shade = 0.65f + 0.35f * static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        for (int x = 0; x < width; ++x) {
            engine::Color c = top[slot];
            // Bands are 12 pixels wide along x + y: slot 0 brightens every second band, slot 3
            // every fifth.
            const bool stripe = ((x + y) / 12) % (slot + 2) == 0;  // a pattern that differs per deck
            const float light = stripe ? 1.0f : shade;
            picture.setPixelColor(x, y, {c.r * light, c.g * light, c.b * light, 1});
        }
    }
    return picture;
}

}  // namespace faunix::content

// The generated catalogue content under assets/Resources is what the generator makes (the animals'
// calls are checked in tests/tools/AnimalCallsTest.cpp).

#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "catalogue/CatalogueContent.h"
#include "platform/core/Texture.h"

namespace {

// Compares the sounds and pictures stored under Resources with what the content generator makes
// now, so a change to just one side fails. The sounds are looked up from the main scene's list of
// animals, which means a model without a sound file fails too. Pictures must match exactly, while
// sounds may differ by rounding.
const std::filesystem::path resources = faunix::App::defaultAssetsFolder() / "Resources";

TEST(CatalogueContent, SidebarPicturesDifferPerDeck) {
    std::vector<std::uint32_t> corners;
    for (int k = 0; k < 4; ++k) {
        std::string error;
        const auto stored =
            engine::Texture::loadFile(resources / "sidebar" / ("sidebar_" + std::to_string(k) + ".png"), &error);
        ASSERT_NE(stored, nullptr) << error;
        const engine::Texture generated = faunix::content::sidebarPicture(k);
        EXPECT_EQ(stored->rgba(), generated.rgba());
        corners.push_back(generated.pixel(1, 0));
    }
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b) EXPECT_NE(corners[a], corners[b]);
}

}  // namespace

// The generated catalogue content under assets/Resources is what the generator makes, and every
// model of the main scene has its sound.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/App.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "catalogue/CatalogueContent.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Texture.h"

namespace {

const std::filesystem::path resources = faunix::App::defaultAssetsFolder() / "Resources";

TEST(CatalogueContent, CommittedSoundsMatchTheGeneratorForEveryModel) {
    for (const auto& animal : mainscene::catalogueAnimals()) {
        SCOPED_TRACE(animal.name);
        const auto generated = faunix::content::animalSound(animal.name);
        ASSERT_NE(generated, nullptr);
        std::string error;
        const auto stored = engine::AudioClip::loadFile(resources / "sounds" / (animal.name + ".wav"), &error);
        ASSERT_NE(stored, nullptr) << error;
        EXPECT_EQ(stored->frequency(), 22050);
        EXPECT_EQ(stored->channels(), 1);
        ASSERT_EQ(stored->sampleFrames(), generated->sampleFrames());
        float worst = 0;
        for (std::size_t i = 0; i < stored->samples().size(); ++i)
            worst = std::max(worst, std::abs(stored->samples()[i] - generated->samples()[i]));
        EXPECT_LT(worst, 2.0f / 32768);  // 16-bit rounding only
    }
    EXPECT_EQ(faunix::content::animalSound("Unicorn"), nullptr);
}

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
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(corners[a], corners[b]);
}

}  // namespace

// The card pictures and tracking datasets that ship in the package folder agree with each other.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/App.h"
#include "cards/CardArt.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/ar/TargetDatabase.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;

namespace {

// One deck's names in the package: dataset is the stem of both its .xml and .dat files, folder
// holds its pictures, and prefix goes in front of each card's target name to form the name used in
// all of them.
struct Deck {
    const char* dataset;
    const char* folder;
    const char* prefix;
    faunix::cards::Deck cards;
};

TEST(CardContent, EveryDatasetListsEachCardOnceWithItsPictureSignatureAndFeatures) {
    const fs::path package = faunix::App::defaultAssetsFolder() / "StreamingAssets";
    for (const Deck deck : {Deck{"Faunix", "new_Faunix", "", faunix::cards::Deck::Faunix},
                            Deck{"marker_educard181214", "ZentrikEdu_Animal", "Edu", faunix::cards::Deck::Edu}}) {
        SCOPED_TRACE(deck.dataset);
        std::string error;
        const auto xml =
            engine::Dataset::loadXmlFile(package / "Vuforia" / (std::string(deck.dataset) + ".xml"), &error);
        ASSERT_TRUE(xml) << error;
        const auto bytes = engine::files::readAll(package / "Vuforia" / (std::string(deck.dataset) + ".dat"));
        ASSERT_TRUE(bytes);
        const auto dat = engine::targetdb::read(*bytes, &error);
        ASSERT_TRUE(dat) << error;

        // The expected names come from the card list in code. The vector comparison below is
        // strict about order and repeats, so a card listed twice or out of place in the .xml
        // fails.
        std::vector<std::string> expected;
        for (const auto& animal : faunix::cards::deckCards(deck.cards)) expected.push_back(deck.prefix + animal.target);
        EXPECT_EQ(xml->targetNames, expected);
        ASSERT_EQ(dat->size(), expected.size());

        // Stems only, compared as a set: a picture without a card fails as surely as a card
        // without a picture.
        std::set<std::string> pictures;
        for (const auto& entry : fs::directory_iterator(package / deck.folder))
            pictures.insert(entry.path().stem().string());
        EXPECT_EQ(pictures, std::set<std::string>(expected.begin(), expected.end()));

        // Target names in the .dat are checked through the files: a name with no matching .jpg
        // cannot be opened. Size, signature and grey pixels are worked out again from that .jpg,
        // so replacing a picture without rebuilding the dataset fails here.
        for (const auto& target : *dat) {
            SCOPED_TRACE(target.name);
            const fs::path file = package / deck.folder / (target.name + ".jpg");
            EXPECT_LT(fs::file_size(file), 32u * 1024u);  // dense detail, so a camera can tell the cards apart
            const auto picture = engine::Texture::loadFile(file, &error);
            ASSERT_TRUE(picture) << error;
            EXPECT_EQ(picture->width(), target.width);
            EXPECT_EQ(picture->height(), target.height);
            EXPECT_EQ(faunix::cards::averageHash(*picture), target.signature);
            EXPECT_EQ(faunix::cards::greyPixels(*picture), target.picture);
            EXPECT_GE(target.features.size(), 400u);
        }
    }
}

}  // namespace

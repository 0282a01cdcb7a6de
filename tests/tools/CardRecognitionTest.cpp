// The printed cards as a camera sees them: every shipped card picture, food cards too (and the downloadable owl's)
// gives enough ORB keypoints at 256 px, and matches no other card (ratio-tested matches, RANSAC
// inliers of a homography).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardArt.h"
#include "cards/CardCheck.h"
#include "cards/NewCardContent.h"
#include "platform/core/Texture.h"

namespace {

namespace fs = std::filesystem;

TEST(CardRecognition, EveryCardHasItsOwnFeaturesAndMatchesNoOther) {
    const fs::path package = fs::path(FAUNIX_SOURCE_DIR) / "assets" / "StreamingAssets";
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    std::vector<std::pair<std::string, const engine::Texture*>> cards;
    struct Deck {
        const char* folder;
        const char* prefix;
        faunix::cards::Deck deck;
    };
    for (const Deck deck : {Deck{"new_Faunix", "", faunix::cards::Deck::Faunix},
                            Deck{"ZentrikEdu_Animal", "Edu", faunix::cards::Deck::Edu}})
        for (const faunix::cards::Animal& animal : faunix::cards::deckCards(deck.deck)) {
            const std::string name = deck.prefix + animal.target;
            std::string error;
            pictures.push_back(engine::Texture::loadFile(package / deck.folder / (name + ".jpg"), &error));
            ASSERT_TRUE(pictures.back()) << name << ": " << error;
            cards.emplace_back(name, pictures.back().get());
        }
    // The card the content service offers beside the decks, as its dataset was made from it.
    const faunix::cards::NewCard& owl = faunix::cards::newCard();
    pictures.push_back(engine::Texture::loadImage(
        faunix::cards::drawCard(owl.animal, faunix::cards::Deck::Faunix).encodeJpg(80), owl.animal.target));
    ASSERT_TRUE(pictures.back());
    cards.emplace_back(owl.animal.target, pictures.back().get());
    ASSERT_EQ(cards.size(), 56u);  // 26 animals in each deck, the three food cards and the owl
    for (const faunix::cards::CardCheck& card : faunix::cards::checkCards(cards)) {
        EXPECT_GE(card.keypoints, 300) << card.name;
        EXPECT_LT(card.worstInliers, 15) << card.name << " matches " << card.worstRival;
    }
}

}  // namespace

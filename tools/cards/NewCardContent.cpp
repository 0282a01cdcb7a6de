/*
 * Defines the owl card once and turns that record into a bundle built in memory and a dataset pair
 * on disk. writeNewCardContent is the entry point: it writes the bundle if absent, then draws the
 * card and rebuilds the pair unless a stored hash matches the fresh drawing. A failure ends the
 * call early, and files written before it stay.
 */
#include "cards/NewCardContent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <system_error>

#include "app/scenes/CardTarget.h"
#include "platform/ar/TargetDatabase.h"
#include "platform/core/AssetBundle.h"
#include "platform/io/Files.h"

namespace faunix::cards {

namespace fs = std::filesystem;

const NewCard& newCard() {
    // The inner braces fill Animal; the three strings after it are model, dataset and bundle, in
    // that order.
    static const NewCard card{{'O', "Owl", "Owl", 'o'}, "Owl", "FaunixNew", "Owl"};
    return card;
}

std::vector<std::uint8_t> newCardBundle() {
    const NewCard& card = newCard();
    engine::BundleWriter writer(card.bundle);
    const nlohmann::json data = {
        {"target", card.animal.target}, {"model", card.model}, {"animalName", card.animal.name}};
    writer.addPrefab(card.bundle, cardtarget::cardTargetTemplate, data.dump());
    return writer.bytes();
}

namespace {

// Returning false lets a caller report and leave in one statement; a null error just drops the
// text.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// An empty file counts as absent, so it is written again.
bool present(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0;
}

}  // namespace

bool writeNewCardContent(const fs::path& storageFolder, std::string* error) {
    const NewCard& card = newCard();
    std::error_code ec;
    const fs::path datasets = storageFolder / "datasets";
    const fs::path bundles = storageFolder / "assetbundles";
    fs::create_directories(datasets, ec);
    fs::create_directories(bundles, ec);
    std::string why;

    std::string bundleFile = card.bundle;
    std::transform(bundleFile.begin(), bundleFile.end(), bundleFile.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An existing bundle is kept whatever it holds, so a change to newCardBundle reaches disk only
    // after the old file is removed.
    if (!present(bundles / bundleFile) && !engine::files::writeAtomic(bundles / bundleFile, newCardBundle(), &why))
        return fail(error, why);

    // The pair is made again when the card's picture changes (its stamp is the picture's hash).
    const fs::path xml = datasets / (card.dataset + ".xml");
    const fs::path dat = datasets / (card.dataset + ".dat");
    const fs::path stamp = datasets / (card.dataset + ".stamp");
    const std::vector<std::uint8_t> jpeg = drawCard(card.animal, Deck::Faunix).encodeJpg(80);
    // std::hash may differ between builds; a different value only causes the pair to be made
    // again.
    const std::string picture = std::to_string(
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())));
    if (present(xml) && present(dat) && engine::files::readText(stamp) == picture) return true;
    // JPEG loses detail, so the model is taken from the decoded bytes and not from the drawing
    // itself.
    const auto shipped = engine::Texture::loadImage(jpeg, card.animal.target, &why);
    if (jpeg.empty() || !shipped) return fail(error, "the card picture: " + why);
    const std::vector<engine::TargetModel> targets{cardModel(card.animal.target, *shipped)};
    // The data file first: a description never names data that is not there.
    if (!engine::files::writeAtomic(dat, engine::targetdb::write(targets), &why) ||
        !engine::files::writeAtomic(xml, writeXml(card.dataset, targets), &why) ||
        !engine::files::writeAtomic(stamp, picture, &why))
        return fail(error, why);
    return true;
}

}  // namespace faunix::cards

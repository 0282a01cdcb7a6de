/*
 * Checks the binary target file by a round trip, by damaging a good file at known places, and by
 * loading XML and .dat pairs through the camera tracker. The input comes from lionModel, which
 * targetdb::write turns into bytes whose last four are a checksum of the rest. Damage that should
 * be refused for its own sake is therefore followed by reseal, or the checksum would refuse it
 * first. On disk a dataset is an XML file and a .dat file of the same stem, and both must be
 * readable and agree before either tracker service lists it.
 */
#include "platform/ar/TargetDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "cards/CardArt.h"
#include "platform/ar/CameraTracker.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The 550 comes back as 0.055 metres from printedWidthMetres, so it counts tenths of a millimetre.
TargetModel lionModel() {
    const Texture picture = faunix::cards::drawCard(faunix::cards::animals()[11], faunix::cards::Deck::Faunix, 128);
    return faunix::cards::cardModel("Lion", picture, 550);
}

// Rewrites the checksum after a change, so only the change itself can refuse the file.
void reseal(std::vector<std::uint8_t>& bytes) {
    // The sum covers all but the last four bytes, where it is stored low byte first. The file must
    // hold at least four bytes, or the subtraction wraps round.
    const std::uint32_t sum = targetdb::checksum(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
}

// Overwrites four bytes, low byte first: 60000, hex EA60, becomes 60 EA 00 00. There is no bounds
// check, so at + 4 must lie within the file.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(TargetDatabase, ACardModelHasFeaturesOnTheCardAndSurvivesTheFile) {
    const TargetModel lion = lionModel();
    EXPECT_EQ(lion.width, 128);
    EXPECT_EQ(lion.picture.size(), 128u * 128u);
    EXPECT_GE(lion.features.size(), 300u);  // frontal and tilted views together
    // The card spans 0 to 128 pixels; two pixels beyond each edge are allowed.
    for (const TargetModel::Feature& f : lion.features) {
        EXPECT_GE(f.x, -2.f);
        EXPECT_LE(f.x, 130.f);
        EXPECT_GE(f.y, -2.f);
        EXPECT_LE(f.y, 130.f);
    }
    EXPECT_DOUBLE_EQ(lion.printedWidthMetres(), 0.055);

    // Two copies are written and the second is read back, because a wrong length in the first
    // would shift everything after it.
    const std::vector<TargetModel> written = {lion, lion};
    const auto back = targetdb::read(targetdb::write(written));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    const TargetModel& read = (*back)[1];
    EXPECT_EQ(read.name, "Lion");
    EXPECT_EQ(read.picture, lion.picture);
    EXPECT_EQ(read.signature, lion.signature);
    ASSERT_EQ(read.features.size(), lion.features.size());
    EXPECT_EQ(read.features.back().descriptor, lion.features.back().descriptor);
    // Compared exactly, without a tolerance: a coordinate must come back as the same float.
    EXPECT_EQ(read.features.back().x, lion.features.back().x);
}

TEST(TargetDatabase, DamagedOrForeignFilesAreRefusedWithTheReason) {
    const std::vector<TargetModel> one = {lionModel()};
    const std::vector<std::uint8_t> good = targetdb::write(one);
    // Offsets in a one-target file named "Lion": name at 9, size at 13, printed width at 17,
    // picture at 29, feature count after it, then the features.
    const std::size_t featureCount = 29 + 128 * 128;
    // With reseal false the damaged bytes go in as they are. The two "not a dataset file" cases
    // then also show that the file's start is judged before its checksum.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool reseal;
        const char* reason;
    };
    const Case cases[] = {
        {"cut off", [](auto& b) { b.resize(b.size() / 2); }, false, "checksum"},
        {"one byte flipped", [](auto& b) { b[40] ^= 0x10; }, false, "checksum"},
        {"not ours", [](auto& b) { b[0] = 'P'; }, false, "not a dataset file"},
        {"a tiny file", [](auto& b) { b.resize(6); }, false, "not a dataset file"},
        {"the old layout", [](auto& b) { b[4] = 1; }, true, "unknown format version 1"},
        {"no targets", [](auto& b) { b[6] = b[7] = 0; }, true, "bad target count"},
        {"more targets than the file holds", [](auto& b) { b[6] = 2; }, true, "bad name"},
        {"a picture too large",
         [](auto& b) {
             // The two bytes read as one 16-bit number give 65535, where the good file has a
             // picture 128 pixels wide.
             b[13] = 0xFF;
             b[14] = 0xFF;
         },
         true, "bad picture size"},
        {"no printed width", [](auto& b) { putU32(b, 17, 0); }, true, "bad printed width"},
        {"features past the end", [featureCount](auto& b) { putU32(b, featureCount, 60000); }, true, "past the end"},
        {"too few features", [featureCount](auto& b) { putU32(b, featureCount, 3); }, true, "bad feature count"},
        {"a feature far off the card",
         [featureCount](auto& b) { putU32(b, featureCount + 4, std::bit_cast<std::uint32_t>(1e9f)); }, true,
         "off the card"},
        {"a feature that is not a number",
         [featureCount](auto& b) {
             // The count takes four bytes, so the first feature's floats start at +4 and +8. NaN
             // compares false with both limits, so a test for "too small or too large" would let
             // it through.
             putU32(b, featureCount + 8, std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()));
         },
         true, "off the card"},
        {"trailing bytes", [](auto& b) { b.insert(b.end() - 4, 7); }, true, "trailing bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        // Done after the damage, because the checksum sits at the end of the file as it now is:
        // the case with a trailing byte has grown by one, and the sum must cover that byte too.
        if (c.reseal) reseal(bytes);
        std::string error;
        EXPECT_FALSE(targetdb::read(bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(TargetDatabase, ADatasetWithADamagedOrMismatchedDatLoadsNothing) {
    const fs::path dir = fs::temp_directory_path() / ("faunix-targetdb-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<TargetModel> lion = {lionModel()};
    const std::string xml = faunix::cards::writeXml("Cards", lion);
    ASSERT_TRUE(files::writeAtomic(dir / "Cards.xml", xml));
    ASSERT_TRUE(files::writeAtomic(dir / "Other.xml", std::string_view("<ImageTarget name=\"Bear\"/>")));
    // Cards gets a matching but shortened .dat; Other gets a whole one that holds Lion while its
    // XML names Bear.
    std::vector<std::uint8_t> cut = targetdb::write(lion);
    cut.resize(cut.size() - 100);
    ASSERT_TRUE(files::writeAtomic(dir / "Cards.dat", cut));
    ASSERT_TRUE(files::writeAtomic(dir / "Other.dat", targetdb::write(lion)));

    Engine e;
    CameraTracker& camera = e.service<CameraTracker>();
    std::string error;
    EXPECT_FALSE(camera.loadDataset(dir / "Cards.xml", &error));
    EXPECT_NE(error.find("Cards.dat"), std::string::npos) << error;
    EXPECT_FALSE(camera.loadDataset(dir / "Other.xml", &error));
    EXPECT_NE(error.find("not those of Other.xml"), std::string::npos) << error;
    EXPECT_FALSE(camera.loadDataset(dir / "Missing.xml", &error));
    EXPECT_FALSE(camera.hasDataset("Cards"));
    // After three failed loads the target tracker has no dataset either, so a refused pair is not
    // half loaded.
    EXPECT_TRUE(e.service<ImageTargetTracker>().datasets().empty());

    // The same XML now loads with a whole .dat beside it, so the earlier failure does not stand in
    // the way of a later try.
    ASSERT_TRUE(files::writeAtomic(dir / "Cards.dat", targetdb::write(lion)));
    ASSERT_TRUE(camera.loadDataset(dir / "Cards.xml", &error)) << error;
    EXPECT_TRUE(camera.hasDataset("Cards"));
    ASSERT_EQ(e.service<ImageTargetTracker>().datasets().size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

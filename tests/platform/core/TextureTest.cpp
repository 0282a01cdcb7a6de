/*
 * Checks how Texture stores pixels, encodes and decodes PNG and JPEG, and refuses bad input, and
 * how Sprite cuts rectangles out of a texture. Pixels are written as 0xRRGGBBAA with y = 0 at the
 * bottom, while picture files put the top row first, so loading and saving both have to flip the
 * rows. Direct calls to stb read or write some files without going through Texture; a flip
 * forgotten in both directions would cancel out in a plain round trip. The size limit tests patch
 * the headers of small encoded pictures instead of building huge ones.
 */
#include "platform/core/Texture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Used only to look at encoded files independently of the code under test.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// Write callback for stb, which may deliver a file in several pieces, so it appends and does not
// overwrite. `context` must point to a std::vector<std::uint8_t>.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A 3x2 texture with every pixel different, alpha included.
engine::Texture sampleTexture() {
    engine::Texture t(3, 2, "sample");
    const std::uint32_t pixels[2][3] = {{0xFF000080, 0x00FF00FF, 0x0000FF00},   // y = 0, the bottom row
                                        {0x11223344, 0xFFFFFFFF, 0x80808001}};  // y = 1
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t.setPixel(x, y, pixels[y][x]);
    return t;
}

// A failed ASSERT returns from this helper alone, which keeps the loops from comparing textures of
// different sizes; the calling test still runs on.
void expectSamePixels(const engine::Texture& a, const engine::Texture& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) EXPECT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

TEST(Texture, PixelAccessIsRgbaBottomRowFirst) {
    engine::Texture t = sampleTexture();
    EXPECT_EQ(t.rgba().size(), 3u * 2u * 4u);
    // rgba() starts with the bottom-left pixel, bytes in R, G, B, A order.
    EXPECT_EQ((std::vector<std::uint8_t>(t.rgba().begin(), t.rgba().begin() + 4)),
              (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0x80}));
    EXPECT_EQ(t.pixel(0, 1), 0x11223344u);

    // Outside the texture: reads give 0, writes are ignored.
    t.setPixel(3, 0, 0xFFFFFFFF);
    t.setPixel(-1, 0, 0xFFFFFFFF);
    t.setPixel(0, 2, 0xFFFFFFFF);
    EXPECT_EQ(t.pixel(3, 0), 0u);
    EXPECT_EQ(t.pixel(0, -1), 0u);
    // Compares the whole picture because a write without a range check could land on a neighbour:
    // in a texture 3 wide, (3, 0) computes to the same index as (0, 1).
    expectSamePixels(t, sampleTexture());

    t.setPixelColor(1, 0, {1.f, 0.5f, -2.f, 7.f});  // clamped, rounded to bytes
    // 0.5 × 255 = 127.5 rounds up to 128, 0x80; -2 is clamped to 0 and 7 to 0xFF.
    EXPECT_EQ(t.pixel(1, 0), 0xFF8000FFu);
    engine::Color c = t.pixelColor(1, 1);
    EXPECT_EQ(c, (engine::Color{1, 1, 1, 1}));

    EXPECT_TRUE(engine::Texture(-4, 3).rgba().empty());
    EXPECT_EQ(engine::Texture(2, 2).pixel(1, 1), 0u);  // starts transparent black
}

TEST(Texture, AnOpaqueCopyKeepsTheColoursAndSetsEveryAlphaToOne) {
    const engine::Texture source = sampleTexture();  // alphas 0x80, 0x44, ...
    const engine::Texture copy = engine::Texture::opaqueCopy(source, "shot");
    ASSERT_EQ(copy.width(), source.width());
    ASSERT_EQ(copy.height(), source.height());
    EXPECT_EQ(copy.format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(copy.name(), "shot");
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            // The colour bytes are expected untouched, even under zero alpha: 0x0000FF00 becomes
            // 0x0000FFFF, not black.
            const std::uint32_t p = source.pixel(x, y);
            EXPECT_EQ(copy.pixel(x, y), (p & 0xFFFFFF00u) | 0xFFu) << x << "," << y;
        }
    expectSamePixels(source, sampleTexture());  // the source is left as it was
}

TEST(Texture, PngRoundTripKeepsExactPixels) {
    engine::Texture t = sampleTexture();
    std::vector<std::uint8_t> png = t.encodePng();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ((std::vector<std::uint8_t>(png.begin(), png.begin() + 4)),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));

    std::string error;
    auto back = engine::Texture::loadImage(png, "again", &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->name(), "again");
    // The sample has pixels with alpha 0 and 1, so this also shows that the colours are not
    // multiplied by alpha on the way.
    expectSamePixels(*back, t);

    // In the file itself the top row (y = 1) comes first.
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels per pixel whatever the file holds. stb allocates
    // the buffer, so it goes back through stbi_image_free.
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ((std::vector<std::uint8_t>(raw, raw + 4)), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
    stbi_image_free(raw);
}

TEST(Texture, LoadPutsTheFilesTopRowAtTheTop) {
    // 1 wide, 2 high, written top row first: red on top, blue below.
    const std::uint8_t image[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::vector<std::uint8_t> png;
    // The arguments after the buffer are width 1, height 2, 4 channels, the data, and a row stride
    // of 4 bytes, one pixel. stb returns 0 on failure.
    ASSERT_NE(stbi_write_png_to_func(&appendBytes, &png, 1, 2, 4, image, 4), 0);
    auto t = engine::Texture::loadImage(png, "strip");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(t->pixel(0, 0), 0x0000FFFFu);
}

TEST(Texture, JpegDecodesWithApproximateColours) {
    // Four 8x8 quadrants, one JPEG block each, so the colours stay close.
    engine::Texture t(16, 16);
    const std::uint32_t quadrant[2][2] = {{0xE02020FF, 0x20E020FF},   // bottom: red, green
                                          {0x2020E0FF, 0xE0E0E0FF}};  // top: blue, light grey
    // Dividing by 8 turns a coordinate into 0 or 1: pixel (10, 3) takes quadrant[0][1], the green
    // one at the bottom right.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.setPixel(x, y, quadrant[y / 8][x / 8]);

    std::vector<std::uint8_t> jpg = t.encodeJpg(95);
    ASSERT_GE(jpg.size(), 2u);
    // 0xFF 0xD8 is the marker that opens a JPEG file.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);

    std::string error;
    auto back = engine::Texture::loadImage(jpg, "photo", &error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->width(), 16);
    ASSERT_EQ(back->height(), 16);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            SCOPED_TRACE(testing::Message() << "quadrant " << qx << "," << qy);
            std::uint32_t want = quadrant[qy][qx];
            // Samples inside the quadrant, at 4 or 12 on each axis, away from the borders between
            // colours.
            std::uint32_t got = back->pixel(qx * 8 + 4, qy * 8 + 4);
            // The shifts pick red, green and blue in turn. JPEG is lossy, so each may be off by up
            // to 12; alpha is checked exactly, below.
            for (int shift : {24, 16, 8})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 12);
            EXPECT_EQ(got & 0xFF, 0xFFu);  // JPEG has no alpha: opaque
        }
}

TEST(Texture, CorruptBytesGiveNullAndAnError) {
    std::vector<std::uint8_t> png = sampleTexture().encodePng();
    std::vector<std::uint8_t> damaged = png;
    // The PNG signature and the IHDR chunk take up the first 33 bytes, so the header stays
    // readable and the damage falls in what follows.
    for (std::size_t i = 40; i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20),  // truncated in the header
        damaged,
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0},  // a JPEG that stops after its marker
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        EXPECT_EQ(engine::Texture::loadImage(cases[i], "bad", &error), nullptr);
        // The message has to contain the name passed to loadImage, so that a log line tells which
        // picture was at fault.
        EXPECT_NE(error.find("bad"), std::string::npos) << error;
    }
}

TEST(Texture, EmptyTextureEncodesToNothing) {
    engine::Texture empty(0, 5, "empty");
    EXPECT_TRUE(empty.encodePng().empty());
    EXPECT_TRUE(empty.encodeJpg().empty());
    std::string error;
    EXPECT_FALSE(empty.savePng(fs::temp_directory_path() / "faunix-never-written.png", &error));
    EXPECT_FALSE(error.empty());
}

class TextureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep test processes running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
            ("faunix-texture-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        // A folder left by a run that ended before TearDown could bear the same name, so it is
        // emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(TextureFileTest, SaveAndLoadFileNamesTheTextureAfterTheStem) {
    engine::Texture t = sampleTexture();
    std::string error;
    ASSERT_TRUE(t.savePng(dir / "screenshot_01.png", &error)) << error;
    auto back = engine::Texture::loadFile(dir / "screenshot_01.png", &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->name(), "screenshot_01");
    expectSamePixels(*back, t);

    EXPECT_EQ(engine::Texture::loadFile(dir / "missing.png", &error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(t.savePng(dir / "no-such-folder" / "x.png", &error));
}

TEST(Sprite, WholeTextureAndSubRectangles) {
    auto tex = std::make_shared<engine::Texture>(64, 32, "atlas");
    auto whole = engine::Sprite::create(tex);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->name(), "atlas");
    EXPECT_EQ(whole->texture(), tex);
    EXPECT_EQ(whole->x(), 0);
    EXPECT_EQ(whole->y(), 0);
    EXPECT_EQ(whole->width(), 64);
    EXPECT_EQ(whole->height(), 32);
    EXPECT_FLOAT_EQ(whole->pivotX(), 0.5f);
    EXPECT_FLOAT_EQ(whole->pivotY(), 0.5f);

    // Touches the far edges exactly, 48 + 16 = 64 and 16 + 16 = 32, which is still inside.
    auto part = engine::Sprite::create(tex, 48, 16, 16, 16, 0.f, 1.f);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name(), "atlas");
    part->setName("icon");
    EXPECT_EQ(part->name(), "icon");
    EXPECT_EQ(part->x(), 48);
    EXPECT_EQ(part->y(), 16);
    EXPECT_EQ(part->width(), 16);
    EXPECT_FLOAT_EQ(part->pivotX(), 0.f);
    EXPECT_FLOAT_EQ(part->pivotY(), 1.f);

    struct Bad {
        int x, y, w, h;
    };
    // Negative origins, empty or negative sizes, and rectangles that stick out by a single pixel:
    // 61 + 4 = 65 of 64, and 29 + 4 = 33 of 32.
    for (Bad b : {Bad{-1, 0, 4, 4}, Bad{0, -1, 4, 4}, Bad{0, 0, 0, 4}, Bad{0, 0, 4, -4}, Bad{61, 0, 4, 4},
                  Bad{0, 29, 4, 4}, Bad{0, 0, 65, 32}}) {
        SCOPED_TRACE(testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
        EXPECT_EQ(engine::Sprite::create(tex, b.x, b.y, b.w, b.h), nullptr);
    }
    EXPECT_EQ(engine::Sprite::create(nullptr), nullptr);
    EXPECT_EQ(engine::Sprite::create(nullptr, 0, 0, 1, 1), nullptr);
}

}  // namespace

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. It starts from all ones
// and is inverted at the end.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied in the first case alone, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites `width` bytes in place, most significant first: 18756 is 0x4944, so two bytes become
// 49 44 and four become 00 00 49 44. The vector is not grown, so the range must already exist.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// A small real picture whose header claims another size (the pixel data stays as it was).
std::vector<std::uint8_t> claimingSize(engine::ImageFormat format, std::uint32_t width, std::uint32_t height) {
    engine::Texture small(8, 8, "small");
    if (format == engine::ImageFormat::Png) {
        std::vector<std::uint8_t> png = small.encodePng();
        // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
        putBigEndian(png, 16, width, 4);
        putBigEndian(png, 20, height, 4);
        // Has to come after both size fields are written. It covers the 4 type bytes and 13 data
        // bytes, 17 from offset 12, and is stored right behind them at 29. With the old checksum
        // the file could be refused for the wrong reason.
        putBigEndian(png, 29, crc32(&png[12], 17), 4);
        return png;
    }
    std::vector<std::uint8_t> jpg = small.encodeJpg();
    // Looks for the first frame header, 0xFFC0 for baseline or 0xFFC2 for progressive. After the
    // marker come two length bytes and one for precision, so height sits at +5 and width at +7.
    // The loop bound keeps both writes inside the file.
    for (std::size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
            putBigEndian(jpg, i + 5, height, 2);
            putBigEndian(jpg, i + 7, width, 2);
            break;
        }
    return jpg;
}

}  // namespace

TEST(Texture, PicturesBeyondTheSizeLimitsAreRefusedBeforeDecoding) {
    using engine::ImageFormat;
    struct Case {
        ImageFormat format;
        std::uint32_t width, height;
        // The first number limits a side, the second the total of pixels. An 8x8 picture fails {4,
        // 1000} by its side and {64, 63} by its 64 pixels, while {8, 64} fits exactly; {} takes
        // the defaults.
        engine::ImageLimits limits;
        bool refused;
    };
    const Case cases[] = {
        {ImageFormat::Png, 18756, 16724, {}, true},  // a few hundred bytes asking for gigabytes
        {ImageFormat::Jpeg, 18756, 16724, {}, true},
        {ImageFormat::Png, 8193, 16, {}, true},
        {ImageFormat::Jpeg, 16, 8193, {}, true},
        {ImageFormat::Png, 8, 8, {4, 1000}, true},  // a side over the given limit
        {ImageFormat::Jpeg, 8, 8, {64, 63}, true},  // too many pixels in all
        {ImageFormat::Png, 8, 8, {8, 64}, false},
        {ImageFormat::Jpeg, 8, 8, {8, 64}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.format == ImageFormat::Png ? "PNG " : "JPEG ") << c.width << "x"
                                        << c.height);
        const std::vector<std::uint8_t> bytes = claimingSize(c.format, c.width, c.height);
        // Makes sure the patched bytes still pass as their format, so a refusal cannot come from
        // an unrecognised file.
        ASSERT_EQ(engine::imageFormatOf(bytes), c.format);
        std::string error;
        const auto texture = engine::Texture::loadImage(bytes, "claim", &error, c.limits);
        if (c.refused) {
            EXPECT_EQ(texture, nullptr);
            // The wording matters: the pixel data does not fit the claimed size, so decoding could
            // fail too, but with a different message.
            EXPECT_NE(error.find("more than the limit"), std::string::npos) << error;
        } else {
            ASSERT_NE(texture, nullptr) << error;
            EXPECT_EQ(texture->width(), 8);
        }
    }
}

TEST(Texture, ACutOffJpegIsDamagedNotHalfAPicture) {
    engine::Texture t(64, 64);
    // A ramp in red from 0 to 252, four steps per column, with full alpha.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.setPixel(x, y, static_cast<std::uint32_t>(x * 4) << 24 | 0xFF);
    const std::vector<std::uint8_t> jpg = t.encodeJpg();
    const std::vector<std::uint8_t> cut(jpg.begin(), jpg.begin() + static_cast<std::ptrdiff_t>(jpg.size() / 2));
    std::string error;
    // Decoders may fill in the part that is absent and report success, so a null result has to be
    // asked for explicitly.
    EXPECT_EQ(engine::Texture::loadImage(cut, "cut", &error), nullptr);
    EXPECT_NE(error.find("damaged JPEG"), std::string::npos) << error;
}

/*
 * Creates, decodes, edits and encodes RGBA8 pictures, and cuts checked rectangles out of them as
 * sprites. Pixels stay four bytes wide in memory whatever the format; RGB24 matters when a texture
 * is created and when a PNG is written. Both encoders work on a flipped copy from topRowFirst, so
 * encoding leaves the texture untouched. Failures come back as nullptr, false or an empty vector,
 * with a message where the caller passed an error string.
 */
#include "platform/core/Texture.h"

#include <bit>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>

#include "platform/io/Files.h"

namespace engine {

namespace {

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// Rounds to the nearest byte, so 0.5 becomes 127.5 and then 128; the clamp keeps the result within
// 0 to 255 before the narrowing cast.
std::uint8_t toByte(float channel) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(channel) * 255.f)); }

// stb writes encoded images through a callback; this one appends to a byte vector.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Reverses the row order of a tightly packed RGBA8 image.
void flipRows(const std::uint8_t* from, std::uint8_t* to, int width, int height) {
    // Both buffers must hold stride * height bytes and must not overlap, because memcpy forbids
    // it. In a picture 3 rows high, row 0 lands in row 2 and row 1 stays in place.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(to + stride * static_cast<std::size_t>(height - 1 - row),
                    from + stride * static_cast<std::size_t>(row), stride);
}

}  // namespace

// Members are initialised in the order they are declared, so w and h are already clamped when the
// size of pixels is computed from them. Moving pixels above them in the class would break this.
Texture::Texture(int width, int height, std::string name)
    : w(width > 0 ? width : 0),
      h(height > 0 ? height : 0),
      textureName(std::move(name)),
      pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : Texture(width, height, std::move(name)) {
    pixelFormat = format;
    if (format == TextureFormat::RGB24)
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

Texture Texture::opaqueCopy(const Texture& source, std::string name) {
    // Starts at 0 x 0 so that no pixel buffer is zero-filled just to be replaced by the copy
    // below.
    Texture copy(0, 0, std::move(name));
    copy.w = source.w;
    copy.h = source.h;
    copy.pixelFormat = TextureFormat::RGB24;
    copy.pixels = source.pixels;
    // Whole pixels at a time (the compiler vectorises this); alpha is the fourth byte in memory.
    const std::uint32_t alpha = std::endian::native == std::endian::little ? 0xff000000u : 0xffu;
    std::uint8_t* p = copy.pixels.data();
    for (std::size_t i = 0; i + 4 <= copy.pixels.size(); i += 4) {
        std::uint32_t v;
        // Going through memcpy avoids the alignment and aliasing trouble of a cast pointer. On a
        // little-endian machine the bytes 10 20 30 40 (hex) read as 0x40302010, become 0xff302010
        // and go back as 10 20 30 ff.
        std::memcpy(&v, p + i, 4);
        v |= alpha;
        std::memcpy(p + i, &v, 4);
    }
    return copy;
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& file, std::string* error,
                                           const ImageLimits& limits) {
    auto bytes = files::readAll(file);
    if (!bytes) {
        setError(error, "cannot read image file " + file.string());
        return nullptr;
    }
    return loadImage(*bytes, file.stem().string(), error, limits);
}

std::shared_ptr<Texture> Texture::loadImage(std::span<const std::uint8_t> bytes, std::string name, std::string* error,
                                            const ImageLimits& limits) {
    DecodedImage decoded;
    std::string reason;
    if (!decodeImage(bytes, decoded, true, &reason, limits)) {
        setError(error, "cannot decode image '" + name + "': " + reason);
        return nullptr;
    }
    // Built empty, then given the decoded buffer by move, which spares a second allocation and a
    // copy. The format stays RGBA32, even for a picture that had no alpha.
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->w = decoded.width;
    texture->h = decoded.height;
    texture->pixels = std::move(decoded.rgba);
    return texture;
}

std::uint32_t Texture::pixel(int x, int y) const {
    if (!contains(x, y)) return 0;
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    // Shifts make the result independent of byte order: bytes 12 34 56 78 (hex) give 0x12345678.
    // setPixel unpacks in the same order, so the two must change together.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void Texture::setPixel(int x, int y, std::uint32_t rgba) {
    ++changes;
    if (!contains(x, y)) return;
    std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    p[0] = static_cast<std::uint8_t>(rgba >> 24);
    p[1] = static_cast<std::uint8_t>(rgba >> 16);
    p[2] = static_cast<std::uint8_t>(rgba >> 8);
    p[3] = static_cast<std::uint8_t>(rgba);
}

Color Texture::pixelColor(int x, int y) const {
    std::uint32_t v = pixel(x, y);
    // Dividing by 255 is the inverse of toByte, so a colour read here and written back with
    // setPixelColor keeps its bytes.
    auto channel = [v](int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

void Texture::setPixelColor(int x, int y, Color color) {
    setPixel(x, y,
             std::uint32_t{toByte(color.r)} << 24 | std::uint32_t{toByte(color.g)} << 16 |
                 std::uint32_t{toByte(color.b)} << 8 | toByte(color.a));
}

// Trusts that pixels matches w and h; both encoders check this before calling.
std::vector<std::uint8_t> Texture::topRowFirst() const {
    std::vector<std::uint8_t> flipped(pixels.size());
    flipRows(pixels.data(), flipped.data(), w, h);
    return flipped;
}

std::vector<std::uint8_t> Texture::encodePng() const {
    std::vector<std::uint8_t> out;
    // The mutable rgba() lets a caller resize the buffer, and a short one would make the flip and
    // the encoder read past its end.
    if (w == 0 || h == 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return out;
    std::vector<std::uint8_t> image = topRowFirst();
    int channels = 4;
    if (pixelFormat == TextureFormat::RGB24) {  // drop the alpha bytes in place
        channels = 3;
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        // Going forward is what makes this work in place: the write position i * 3 + c never
        // passes the read position i * 4 + c. Pixel 2, for instance, moves from bytes 8-10 to
        // bytes 6-8, both already read.
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t c = 0; c < 3; ++c) image[i * 3 + c] = image[i * 4 + c];
        image.resize(count * 3);
    }
    // The last argument is the row length in bytes, so it must follow the channel count. On
    // failure any partial output is discarded, because callers take a non-empty result as success.
    if (stbi_write_png_to_func(&appendBytes, &out, w, h, channels, image.data(), w * channels) == 0) out.clear();
    return out;
}

std::vector<std::uint8_t> Texture::encodeJpg(int quality) const {
    std::vector<std::uint8_t> out;
    if (w == 0 || h == 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return out;
    std::vector<std::uint8_t> image = topRowFirst();
    // All four channels are passed without repacking, since stb's JPEG writer ignores the alpha
    // byte.
    if (stbi_write_jpg_to_func(&appendBytes, &out, w, h, 4, image.data(), mathf::clamp(quality, 1, 100)) == 0)
        out.clear();
    return out;
}

bool Texture::savePng(const std::filesystem::path& file, std::string* error) const {
    std::vector<std::uint8_t> png = encodePng();
    // An empty result is encodePng's only failure signal, so a texture without pixels ends up here
    // too.
    if (png.empty()) {
        setError(error, "cannot encode texture '" + textureName + "' as PNG");
        return false;
    }
    return files::writeAtomic(file, png, error);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // Read before the call, because the move may empty the pointer before the other arguments are
    // evaluated.
    int width = texture->width(), height = texture->height();
    return create(std::move(texture), 0, 0, width, height);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, int x, int y, int width, int height,
                                       float pivotX, float pivotY) {
    // Subtracting x instead of adding it to width avoids integer overflow for huge values. In a
    // texture 100 wide, x = 90 allows a width of 10 but not 11.
    if (!texture || width <= 0 || height <= 0 || x < 0 || y < 0 || width > texture->width() - x ||
        height > texture->height() - y)
        return nullptr;
    return std::make_shared<Sprite>(Key{}, std::move(texture), x, y, width, height, pivotX, pivotY);
}

// tex is declared first and so is set first; the name must come from tex, as the parameter has
// been moved from by then. The texture must not be null, which create ensures.
Sprite::Sprite(Key, std::shared_ptr<Texture> texture, int x, int y, int width, int height, float pivotX, float pivotY)
    : tex(std::move(texture)),
      spriteName(tex->name()),
      rectX(x),
      rectY(y),
      rectW(width),
      rectH(height),
      pivX(pivotX),
      pivY(pivotY) {}

}  // namespace engine

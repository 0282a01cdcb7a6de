#pragma once

// Images in memory: Texture holds RGBA8 pixels, Sprite names a rectangle of one with a pivot.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/ImageDecode.h"

namespace engine {

// How a texture's pixels are meant: RGB24 pictures keep alpha at 1 and are encoded without it.
enum class TextureFormat { RGBA32, RGB24 };

// RGBA8 pixels, four bytes per pixel, rows stored bottom row first (y = 0 is the bottom row), as
// the engine's textures are. Files on disk are top row first; loading and encoding flip them.
// Shared as std::shared_ptr<Texture>.
class Texture {
public:
    // Transparent black; negative sizes count as 0.
    Texture(int width, int height, std::string name = "");
    // Of a format: RGB24 starts opaque black.
    Texture(int width, int height, TextureFormat format, std::string name = "");
    // An RGB24 copy of a picture (alpha set to 1), in one copy and one pass: a screen picture
    // is taken in the frame, so this is kept cheap.
    static Texture opaqueCopy(const Texture& source, std::string name = "");

    // PNG or JPEG, within the limits (ImageDecode.h). nullptr and *error on failure. The name is the stem.
    static std::shared_ptr<Texture> loadFile(const std::filesystem::path& file, std::string* error = nullptr,
                                             const ImageLimits& limits = {});
    static std::shared_ptr<Texture> loadImage(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr, const ImageLimits& limits = {});

    int width() const { return w; }
    int height() const { return h; }
    const std::string& name() const { return textureName; }
    TextureFormat format() const { return pixelFormat; }
    void setName(std::string name) { textureName = std::move(name); }

    // 0xRRGGBBAA; 0 outside the texture.
    std::uint32_t pixel(int x, int y) const;
    // Ignored outside the texture.
    void setPixel(int x, int y, std::uint32_t rgba);
    Color pixelColor(int x, int y) const;
    void setPixelColor(int x, int y, Color color);  // channels clamped to [0, 1]
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    // width * height * 4 bytes, bottom row first. Keep the size when writing through it.
    // Writing through the mutable form counts as a change (see revision()).
    const std::vector<std::uint8_t>& rgba() const { return pixels; }
    std::vector<std::uint8_t>& rgba() {
        ++changes;
        return pixels;
    }
    // Goes up whenever the pixels may have changed (setPixel, mutable rgba()); the drawing back end
    // uploads a texture again when it sees a new revision.
    std::uint64_t revision() const { return changes; }

    // Empty when the texture is empty or encoding fails. RGB24 textures give an RGB PNG.
    std::vector<std::uint8_t> encodePng() const;
    std::vector<std::uint8_t> encodeJpg(int quality = 90) const;  // alpha is dropped
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    std::vector<std::uint8_t> topRowFirst() const;

    int w = 0;
    int h = 0;
    std::string textureName;
    TextureFormat pixelFormat = TextureFormat::RGBA32;
    std::vector<std::uint8_t> pixels;
    std::uint64_t changes = 0;
};

// A rectangle of a texture (in pixels from the bottom-left corner) with a pivot in [0, 1] units of
// the rectangle. Shared as std::shared_ptr<Sprite>.
class Sprite {
    struct Key {};

public:
    // The whole texture, centre pivot, named after the texture. nullptr for a null texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture);
    // nullptr for a null texture, an empty rectangle or one that leaves the texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, int x, int y, int width, int height,
                                          float pivotX = .5f, float pivotY = .5f);

    Sprite(Key, std::shared_ptr<Texture> texture, int x, int y, int width, int height, float pivotX, float pivotY);

    const std::string& name() const { return spriteName; }
    void setName(std::string name) { spriteName = std::move(name); }
    const std::shared_ptr<Texture>& texture() const { return tex; }
    int x() const { return rectX; }
    int y() const { return rectY; }
    int width() const { return rectW; }
    int height() const { return rectH; }
    float pivotX() const { return pivX; }
    float pivotY() const { return pivY; }

private:
    std::shared_ptr<Texture> tex;
    std::string spriteName;
    int rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    float pivX = .5f, pivY = .5f;
};

}  // namespace engine

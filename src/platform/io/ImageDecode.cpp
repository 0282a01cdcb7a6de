/*
 * Decodes PNG and JPEG data held in memory into RGBA pixels, four bytes each, with the top or the
 * bottom row first. The format is chosen from the leading bytes, and the matching decoder reads
 * the header, checks the declared size against the caller's limits and only then allocates the
 * pixels. Library errors become a false result with a message; for JPEG they travel by longjmp
 * back to the decoder's setjmp. A failed decode leaves the output empty.
 */
#include "platform/io/ImageDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

// Progressive JPEGs may hold any number of scans, each a pass over the whole picture: a small
// file with thousands of them keeps a decoder busy for minutes. Real pictures have about ten.
constexpr int maxJpegScans = 500;
// Working memory libjpeg may take beyond the output (coefficient buffers of progressive files).
constexpr long maxJpegWorkingMemory = 512L << 20;

bool fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// The sides are 64-bit so the product cannot wrap: in 32 bits, 65536 x 65536 would come out as 0
// and pass. Each side is tested before the product is formed.
bool withinLimits(std::uint64_t width, std::uint64_t height, const ImageLimits& limits, std::string* error) {
    if (width == 0 || height == 0) return fail(error, "the picture has no pixels");
    if (width > static_cast<std::uint64_t>(limits.maxSide) || height > static_cast<std::uint64_t>(limits.maxSide) ||
        width * height > limits.maxPixels)
        return fail(error,
                    "the picture declares " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels, more than the limit of " + std::to_string(limits.maxSide) + " a side and " +
                        std::to_string(limits.maxPixels) + " in all");
    return true;
}

bool decodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, bool bottomRowFirst, std::string* error,
               const ImageLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(error, std::string("damaged PNG: ") + image.message);
    if (!withinLimits(image.width, image.height, limits, error)) {
        // png_image_finish_read would free libpng's state, but a refused picture never gets that
        // far.
        png_image_free(&image);
        return false;
    }
    // Set after the header was read, this asks libpng to convert whatever the file holds to four
    // bytes a pixel; a picture 100 wide has a stride of 400.
    image.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(image.width * 4);
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(static_cast<std::size_t>(stride) * image.height, 0);
    // A negative stride lays the rows out bottom up in the same buffer.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), bottomRowFirst ? -stride : stride, nullptr))
        return fail(error, std::string("damaged PNG: ") + image.message);
    return true;
}

// manager must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast
// that to the whole struct to reach jump and message.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 64];
};

// Replaces libjpeg's default handler, which ends the process. It must not return, since libjpeg
// does not expect to continue after an error.
[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are about corrupt data (a cut-off file, a broken marker): a damaged picture, refused.
void jpegMessage(j_common_ptr info, int level) {
    // Levels from 0 up are trace messages and are dropped.
    if (level < 0) jpegFailed(info);
}

void jpegProgress(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    // Scan 500 is still accepted and scan 501 ends the decode.
    if (decoder->is_decompressor && decoder->progressive_mode && decoder->input_scan_number > maxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d progressive scans", maxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// Nothing with a destructor lives in this frame between setjmp and a longjmp out of libjpeg;
// the pixels go to the caller's buffer.
bool decodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, bool bottomRowFirst, std::string* error,
                const ImageLimits& limits) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    errors.message[0] = '\0';
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jpegFailed;
    errors.manager.emit_message = &jpegMessage;
    progress.progress_monitor = &jpegProgress;
    // Changed between setjmp and longjmp; without volatile its value after the jump would be
    // indeterminate.
    volatile bool sizeRefused = false;
    // Set before the first libjpeg call that can fail. Every later failure lands here, so the
    // decompressor is destroyed in one place.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (sizeRefused) return false;
        return fail(error, std::string("damaged JPEG: ") + errors.message);
    }
    jpeg_create_decompress(&info);
    // jpeg_create_decompress clears the struct except for err, so progress and the memory limit
    // have to be set after it.
    info.progress = &progress;
    info.mem->max_memory_to_use = maxJpegWorkingMemory;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinLimits(info.image_width, info.image_height, limits, error)) {
        sizeRefused = true;
        // Takes the common clean-up path; sizeRefused keeps the message withinLimits wrote from
        // being replaced.
        std::longjmp(errors.jump, 1);
    }
    // jpeg_read_header picks a default output format, so this has to come after it and before
    // jpeg_start_decompress.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline. With a height of 3 and the bottom row
        // first, scanlines 0, 1, 2 go to rows 2, 1, 0.
        const std::size_t row = bottomRowFirst ? info.output_height - 1 - info.output_scanline : info.output_scanline;
        JSAMPROW line = out.rgba.data() + row * stride;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) return ImageFormat::Png;
    // The start marker FF D8 and the FF that opens the next marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool decodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, bool bottomRowFirst, std::string* error,
                 const ImageLimits& limits) {
    out = DecodedImage{};
    bool ok = false;
    switch (imageFormatOf(bytes)) {
        case ImageFormat::Png: ok = decodePng(bytes, out, bottomRowFirst, error, limits); break;
        case ImageFormat::Jpeg: ok = decodeJpeg(bytes, out, bottomRowFirst, error, limits); break;
        case ImageFormat::Unknown: ok = fail(error, bytes.empty() ? "no data" : "not a PNG or JPEG file"); break;
    }
    // A decoder may have set the size and filled some rows before failing; the caller must not see
    // them.
    if (!ok) out = DecodedImage{};
    return ok;
}

}  // namespace engine

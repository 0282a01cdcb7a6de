/*
 * Turns a grey card picture into a model of ORB features and moves lists of such models to and
 * from a checksummed byte layout. Building renders the padded picture in several views, detects
 * features in each, and maps every keypoint back through the inverse of that view's matrix, so all
 * features share the picture's coordinates. Writing and reading walk the same fields in the same
 * order, so a change to one needs the same change in the other. Reading checks the checksum first,
 * then bounds each value before using it to size or copy anything. No state is kept between calls.
 */
#include "platform/ar/TargetDatabase.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/io/Files.h"

namespace engine::targetdb {
namespace {

// Written into each file and compared for equality on reading, so raising it makes existing files
// unreadable until they are built again.
constexpr std::uint16_t formatVersion = 2;
constexpr std::size_t maxTargets = 1024;
constexpr int maxPictureSide = 2048;
constexpr std::uint32_t maxFeatures = 65536;
constexpr std::uint32_t maxPrintedWidth = 10000000;

// Keeps only the low 16 bits of v, which putU32 relies on for its upper half. 0x11223344 passed to
// putU32 comes out as 44 33 22 11.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    putU32(out, static_cast<std::uint32_t>(v));
    putU32(out, static_cast<std::uint32_t>(v >> 32));
}
// Stores the bit pattern itself, so a coordinate comes back from takeF32 exactly as it was.
void putF32(std::vector<std::uint8_t>& out, float v) { putU32(out, std::bit_cast<std::uint32_t>(v)); }

// Reads little-endian values; a read past the end clears ok and yields zero.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Once cleared it stays cleared, so a caller may do several reads and test it once. A failed
    // read leaves the position where it was, and a shorter read after it can still succeed, so
    // values count only if ok still holds.
    bool ok = true;

    // Cannot wrap below zero as long as the starting position lies within the bytes, because both
    // take functions check the room before they advance.
    std::size_t left() const { return bytes.size() - at; }
    // Count may be at most 8, the bytes that fit in the result; the first byte read is the lowest.
    std::uint64_t take(int count) {
        if (left() < static_cast<std::size_t>(count)) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += static_cast<std::size_t>(count);
        return v;
    }
    float takeF32() { return std::bit_cast<float>(static_cast<std::uint32_t>(take(4))); }
    // The result is a view into the input, not a copy, so callers copy what they keep.
    std::span<const std::uint8_t> takeBytes(std::size_t count) {
        if (left() < count) {
            ok = false;
            return {};
        }
        const auto span = bytes.subspan(at, count);
        at += count;
        return span;
    }
};

// Gives the failing checks a one-line return; error may be null when the caller does not want the
// reason.
std::optional<std::vector<TargetModel>> bad(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// ORB keypoints and descriptors of a grey image, mapped by `back` (3x3, double) into the card's
// picture coordinates; those that land off the card (with a little margin) are dropped.
void addFeatures(const cv::Mat& image, int count, const cv::Mat& back, int width, int height, TargetModel& model) {
    // Up to count features over 3 pyramid levels, each 1.2 times smaller than the one before.
    // Comparing point pairs (the 2) gives binary descriptors of 32 bytes, the size Feature holds.
    // The first 31 is the border in which ORB finds no keypoints, which is why pictures arrive
    // here with a margin round the card.
    cv::Ptr<cv::ORB> orb = cv::ORB::create(count, 1.2f, 3, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    orb->detectAndCompute(image, cv::noArray(), keypoints, descriptors);
    if (keypoints.empty()) return;
    std::vector<cv::Point2f> points, mapped;
    for (const cv::KeyPoint& k : keypoints) points.push_back(k.pt);
    cv::perspectiveTransform(points, mapped, back);
    const float margin = 2;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        const cv::Point2f p = mapped[i];
        const float right = static_cast<float>(width) + margin, bottom = static_cast<float>(height) + margin;
        // Written as a negated "inside" test so that a NaN coordinate, for which every comparison
        // is false, is dropped too. A card 100 pixels wide keeps x from -2 to 102.
        if (!(p.x >= -margin && p.y >= -margin && p.x <= right && p.y <= bottom)) continue;
        TargetModel::Feature f;
        f.x = p.x;
        f.y = p.y;
        // Row i of the descriptors belongs to keypoint i, and mapped keeps that order, so skipped
        // points must not shift the index.
        std::memcpy(f.descriptor.data(), descriptors.ptr(static_cast<int>(i)), 32);
        model.features.push_back(f);
    }
}

// The card turned by `degrees` about an axis in its plane at angle `axisAngle`, seen by a pinhole
// camera from twice its width: the homography from the padded picture to the rendering, scaled so
// the rendering is about as large as the padded picture.
cv::Mat tiltHomography(double paddedWidth, double paddedHeight, double degrees, double axisAngle, cv::Size& size) {
    const double a = degrees * CV_PI / 180, phi = axisAngle * CV_PI / 180;
    const cv::Vec3d axis(std::cos(phi), std::sin(phi), 0);
    cv::Mat rotation;
    cv::Rodrigues(cv::Mat(axis * a), rotation);
    // With focal length equal to distance, points on the tilt axis keep their scale. For a 400 x
    // 300 picture both are 800, so a point turned 100 away from the camera shrinks to 800/900 of
    // its offset. A corner lies at most about 0.71 of the longer side from the centre, so its
    // depth stays positive at any angle.
    const double distance = 2 * std::max(paddedWidth, paddedHeight), focal = distance;
    std::vector<cv::Point2f> from, to;
    for (const cv::Point2d c : {cv::Point2d(0, 0), cv::Point2d(paddedWidth, 0), cv::Point2d(paddedWidth, paddedHeight),
                                cv::Point2d(0, paddedHeight)}) {
        const cv::Vec3d p(c.x - paddedWidth / 2, c.y - paddedHeight / 2, 0);
        cv::Mat q = rotation * cv::Mat(p);
        const double z = q.at<double>(2) + distance;
        from.emplace_back(static_cast<float>(c.x), static_cast<float>(c.y));
        to.emplace_back(static_cast<float>(focal * q.at<double>(0) / z),
                        static_cast<float>(focal * q.at<double>(1) / z));
    }
    const cv::Rect2f box = cv::boundingRect(to);
    // Moves the projected corners, which lie round the origin, to start at the top left; otherwise
    // much of the rendering would fall at negative coordinates and be cut away.
    for (cv::Point2f& p : to) p -= box.tl();
    size = cv::Size(static_cast<int>(std::ceil(box.width)), static_cast<int>(std::ceil(box.height)));
    return cv::getPerspectiveTransform(from, to);
}

}  // namespace

// The exclusive-or comes before the multiplication, and the product wraps at 32 bits by design. No
// bytes at all give the starting value.
std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// Values are narrowed to their field widths without a check, so callers must keep to the limits
// read enforces: names of 1 to 255 bytes, 1 to 1024 targets, and a picture of exactly width *
// height bytes. A target takes 21 + L + W*H + 40*F bytes: a 4-byte name, 100 x 50 pixels and 10
// features make 5425.
std::vector<std::uint8_t> write(std::span<const TargetModel> targets) {
    std::vector<std::uint8_t> out = {'F', 'X', 'T', 'D'};
    putU16(out, formatVersion);
    putU16(out, static_cast<std::uint32_t>(targets.size()));
    for (const TargetModel& t : targets) {
        out.push_back(static_cast<std::uint8_t>(t.name.size()));
        out.insert(out.end(), t.name.begin(), t.name.end());
        putU16(out, static_cast<std::uint32_t>(t.width));
        putU16(out, static_cast<std::uint32_t>(t.height));
        putU32(out, t.printedWidthTenthMm);
        putU64(out, t.signature);
        out.insert(out.end(), t.picture.begin(), t.picture.end());
        putU32(out, static_cast<std::uint32_t>(t.features.size()));
        for (const TargetModel::Feature& f : t.features) {
            putF32(out, f.x);
            putF32(out, f.y);
            out.insert(out.end(), f.descriptor.begin(), f.descriptor.end());
        }
    }
    // The checksum is computed before putU32 appends, so it covers everything except itself.
    putU32(out, checksum(out));
    return out;
}

std::optional<std::vector<TargetModel>> read(std::span<const std::uint8_t> bytes, std::string* error) {
    // Twelve bytes are the 8-byte header and the 4-byte checksum; the subtractions below and the
    // reads of version and count rely on at least that many.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "FXTD", 4) != 0) return bad(error, "not a dataset file");
    if (bytes.size() > maxFileBytes) return bad(error, "dataset file too large");
    const auto body = bytes.first(bytes.size() - 4);
    Reader check{bytes.subspan(bytes.size() - 4)};
    if (check.take(4) != checksum(body)) return bad(error, "checksum mismatch (the file is damaged or cut off)");

    Reader in{body, 4};
    const auto version = in.take(2);
    if (version != formatVersion) return bad(error, "unknown format version " + std::to_string(version));
    const auto count = in.take(2);
    if (count == 0 || count > maxTargets) return bad(error, "bad target count " + std::to_string(count));
    std::vector<TargetModel> targets;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string which = "target " + std::to_string(i);
        TargetModel t;
        const auto length = in.take(1);
        const auto name = in.takeBytes(length);
        if (!in.ok || length == 0) return bad(error, which + ": bad name");
        t.name.assign(name.begin(), name.end());
        t.width = static_cast<int>(in.take(2));
        t.height = static_cast<int>(in.take(2));
        t.printedWidthTenthMm = static_cast<std::uint32_t>(in.take(4));
        t.signature = in.take(8);
        if (!in.ok) return bad(error, t.name + ": cut off");
        // Checked before the multiplication below, which therefore stays at or under 2048 * 2048 =
        // 4194304 bytes.
        if (t.width < 8 || t.height < 8 || t.width > maxPictureSide || t.height > maxPictureSide)
            return bad(error, t.name + ": bad picture size");
        if (t.printedWidthTenthMm == 0 || t.printedWidthTenthMm > maxPrintedWidth)
            return bad(error, t.name + ": bad printed width");
        const auto picture = in.takeBytes(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
        if (!in.ok) return bad(error, t.name + ": picture cut off");
        t.picture.assign(picture.begin(), picture.end());
        const auto features = in.take(4);
        if (!in.ok || features < 8 || features > maxFeatures) return bad(error, t.name + ": bad feature count");
        // A feature is two 4-byte floats and a 32-byte descriptor. Testing before the resize keeps
        // a false count from allocating memory, and it means the reads in the loop cannot run
        // short, so they need no check of ok.
        if (in.left() < features * 40) return bad(error, t.name + ": feature count past the end of the file");
        t.features.resize(features);
        for (TargetModel::Feature& f : t.features) {
            f.x = in.takeF32();
            f.y = in.takeF32();
            const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
            // Much wider than the margin addFeatures keeps: for a width of 100, x may run from
            // -100 to 200. The smallest picture side is 8, so a 2-pixel overshoot from build
            // always passes.
            const bool inside = std::isfinite(f.x) && std::isfinite(f.y) && f.x >= -w && f.y >= -h && f.x <= 2.0f * w &&
                f.y <= 2.0f * h;
            if (!inside) return bad(error, t.name + ": feature off the card");
            const auto d = in.takeBytes(32);
            std::memcpy(f.descriptor.data(), d.data(), 32);
        }
        targets.push_back(std::move(t));
    }
    if (in.at != body.size()) return bad(error, "trailing bytes");
    return targets;
}

std::optional<std::vector<TargetModel>> readFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // The size is asked for first so that an oversized file is refused without being loaded; read
    // repeats the limit for bytes that come from elsewhere.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return bad(error, "cannot read " + file.string());
    if (size > maxFileBytes) return bad(error, file.string() + ": dataset file too large");
    const auto bytes = files::readAll(file);
    if (!bytes) return bad(error, "cannot read " + file.string());
    // Collected locally so the file's path can be put in front, as in "cards.dat: trailing bytes".
    std::string reason;
    auto targets = read(*bytes, &reason);
    if (!targets) return bad(error, file.string() + ": " + reason);
    return targets;
}

// Grey must hold width * height bytes without row padding, since the matrix below points straight
// at them. The default settings ask for at most 400 + 16 * 60 + 9 * 60 = 1900 features; read
// refuses a model with fewer than 8.
TargetModel build(std::string name, int width, int height, std::span<const std::uint8_t> grey,
                  std::uint32_t printedWidthTenthMm, std::uint64_t signature, const BuildSettings& settings) {
    TargetModel model;
    model.name = std::move(name);
    model.width = width;
    model.height = height;
    model.printedWidthTenthMm = printedWidthTenthMm;
    model.signature = signature;
    model.picture.assign(grey.begin(), grey.end());
    const cv::Mat picture(height, width, CV_8UC1, const_cast<std::uint8_t*>(grey.data()));

    const int pad = settings.padding;
    cv::Mat padded;
    // The tilted and small renderings fill their surroundings with this same 128, so the end of
    // the padding makes no edge that ORB could take for part of the card.
    cv::copyMakeBorder(picture, padded, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar(128));
    const cv::Mat unpad = (cv::Mat_<double>(3, 3) << 1, 0, -pad, 0, 1, -pad, 0, 0, 1);
    addFeatures(padded, settings.frontalFeatures / 2, unpad, width, height, model);

    const double s = settings.viewScale;
    const cv::Mat shrink = (cv::Mat_<double>(3, 3) << s, 0, 0, 0, s, 0, 0, 0, 1);
    const auto soften = [&](cv::Mat& image) {
        // The zero kernel size lets OpenCV derive it from sigma, which needs a sigma above zero; a
        // softening of 0 therefore skips the blur.
        if (settings.softening > 0) cv::GaussianBlur(image, image, cv::Size(0, 0), settings.softening);
    };
    cv::Mat shrunk;
    cv::warpPerspective(padded, shrunk, shrink, cv::Size(cvRound(padded.cols * s), cvRound(padded.rows * s)),
                        cv::INTER_AREA);
    soften(shrunk);
    // The matrices apply from the right: undo the scale, then the padding. At scale 0.6 and
    // padding 32, (60, 60) becomes (100, 100) and then (68, 68). The subtraction gives this view
    // the odd feature when the total does not halve evenly.
    addFeatures(shrunk, settings.frontalFeatures - settings.frontalFeatures / 2, unpad * shrink.inv(), width, height,
                model);

    // One counter runs through tilts and directions. With 8 directions, view 11 is tilt 11 / 8 = 1
    // (55 degrees) in direction 11 % 8 = 3 (135 degrees). Zero directions give no rounds, so the
    // divisions never see a zero.
    for (int view = 0; view < settings.tiltedViews * static_cast<int>(settings.tiltDegrees.size()); ++view) {
        cv::Size size;
        const cv::Mat tilt = tiltHomography(padded.cols, padded.rows,
                                            settings.tiltDegrees[static_cast<std::size_t>(view / settings.tiltedViews)],
                                            360.0 * (view % settings.tiltedViews) / settings.tiltedViews, size);
        const cv::Mat toView = shrink * tilt;
        cv::Mat rendering;
        cv::warpPerspective(padded, rendering, toView, cv::Size(cvRound(size.width * s), cvRound(size.height * s)),
                            cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        soften(rendering);
        addFeatures(rendering, settings.tiltedFeatures, unpad * toView.inv(), width, height, model);
    }

    // Setting either value to 0 leaves out the small views.
    if (settings.smallScale > 0 && settings.smallFeatures > 0) {
        const double small = settings.smallScale;
        const int margin = 32;  // ORB's edge threshold, in the view's own pixels
        // Added after scaling, because the padding shrinks with the card: 32 pixels at 0.35 leave
        // about 11, well inside the border ORB ignores.
        const cv::Mat frame = (cv::Mat_<double>(3, 3) << 1, 0, margin, 0, 1, margin, 0, 0, 1);
        const cv::Mat scaleDown = (cv::Mat_<double>(3, 3) << small, 0, 0, 0, small, 0, 0, 0, 1);
        const auto view = [&](const cv::Mat& toView, cv::Size size) {
            const cv::Mat placed = frame * toView;
            cv::Mat rendering;
            cv::warpPerspective(padded, rendering, placed, size + cv::Size(2 * margin, 2 * margin), cv::INTER_AREA,
                                cv::BORDER_CONSTANT, cv::Scalar(128));
            soften(rendering);
            // Inverting the placed matrix undoes margin, scale and any tilt in one step, leaving
            // only the padding to take off.
            addFeatures(rendering, settings.smallFeatures, unpad * placed.inv(), width, height, model);
        };
        view(scaleDown, cv::Size(cvRound(padded.cols * small), cvRound(padded.rows * small)));
        for (std::size_t t = 0; t < settings.smallTilts.size(); ++t)
            for (int v = 0; v < settings.tiltedViews; ++v) {
                cv::Size size;
                // The half step turns the directions to 22.5, 67.5 and so on for 8 views, midway
                // between those of the larger tilted views.
                const cv::Mat tilt = tiltHomography(padded.cols, padded.rows, settings.smallTilts[t],
                                                    360.0 * (v + 0.5) / settings.tiltedViews, size);
                view(scaleDown * tilt, cv::Size(cvRound(size.width * small), cvRound(size.height * small)));
            }
    }
    return model;
}

}  // namespace engine::targetdb

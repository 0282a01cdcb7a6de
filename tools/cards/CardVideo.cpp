/*
 * Renders synthetic films of picture cards on a table, records where each card's corners fall in
 * each frame, and scores a tracker's reports against that record. A name becomes a spec, the
 * renderer prepares the table texture and card pictures once, and each frame is then computed from
 * the spec and its index alone, so frames may be rendered in any order. Writing a film stores the
 * video first and its truth text last, and the presence of the truth text is what later marks the
 * film as reusable. Pictures are held in RGB order here and swapped to BGR only at the video
 * reader and writer. Scoring needs the corners of both sides in the same order, starting at the
 * picture's top left.
 */
#include "cards/CardVideo.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "platform/core/Texture.h"
#include "platform/io/Files.h"

namespace faunix::cards {
namespace {

constexpr double texturePixelsPerMetre = 2500;
constexpr double tableWidth = 1.0, tableHeight = 0.6;  // metres

// Throws when the picture cannot be read, so a spec with a missing card fails while the renderer
// is being built, before a frame exists.
cv::Mat pictureOf(const std::filesystem::path& file) {
    std::string error;
    const auto texture = engine::Texture::loadFile(file, &error);
    if (!texture) throw std::runtime_error("cannot read " + file.string() + ": " + error);
    cv::Mat rgb(texture->height(), texture->width(), CV_8UC3);
    for (int y = 0; y < rgb.rows; ++y)
        for (int x = 0; x < rgb.cols; ++x) {
            // The rows are read in reverse: row 0 of the matrix takes the texture's last row. The
            // corner order in the truth counts on the picture standing upright here.
            const engine::Color c = texture->pixelColor(x, rgb.rows - 1 - y);
            // Channels go in as red, green, blue. saturate_cast rounds and clamps, so a component
            // slightly above 1 gives 255 and does not wrap round.
            rgb.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<std::uint8_t>(c.r * 255), cv::saturate_cast<std::uint8_t>(c.g * 255),
                          cv::saturate_cast<std::uint8_t>(c.b * 255));
        }
    return rgb;
}

// 1.0 m by 0.6 m at 2500 pixels a metre gives a texture of 2500 x 1500 pixels.
const cv::Size tableSize(static_cast<int>(tableWidth* texturePixelsPerMetre),
                         static_cast<int>(tableHeight* texturePixelsPerMetre));

// A pale table strewn with confetti: thousands of small bright pieces, dots and rings.
cv::Mat drawConfetti(cv::RNG& rng) {
    cv::Mat table(tableSize, CV_8UC3, cv::Scalar(228, 222, 210));
    for (int i = 0; i < 9000; ++i) {
        const cv::Point c(rng.uniform(0, tableSize.width), rng.uniform(0, tableSize.height));
        const cv::Scalar colour(rng.uniform(0, 255), rng.uniform(0, 255), rng.uniform(0, 255));
        // Integer uniform leaves out its upper bound, so r runs from 3 to 11 texture pixels, which
        // is 1.2 to 4.4 mm on the table.
        const int r = rng.uniform(3, 12);
        switch (i % 4) {
            case 0: cv::circle(table, c, r, colour, cv::FILLED, cv::LINE_AA); break;
            case 1: cv::circle(table, c, r, colour, 2, cv::LINE_AA); break;
            case 2: {
                const cv::RotatedRect piece(c, cv::Size2f(static_cast<float>(2 * r), static_cast<float>(r)),
                                            static_cast<float>(rng.uniform(0, 180)));
                cv::Point2f p[4];
                piece.points(p);
                // The corners come out as floats, and the polygon fill takes integer points, so
                // they are converted through this vector.
                const std::vector<cv::Point> quad(p, p + 4);
                cv::fillConvexPoly(table, quad, colour, cv::LINE_AA);
                break;
            }
            default:
                cv::line(table, c, c + cv::Point(rng.uniform(-20, 20), rng.uniform(-20, 20)), colour, 2, cv::LINE_AA);
        }
    }
    return table;
}

// Newspaper pages side by side: columns of small print under a few headlines.
cv::Mat drawPrint(cv::RNG& rng) {
    cv::Mat table(tableSize, CV_8UC3, cv::Scalar(236, 233, 224));
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    const auto words = [&](int length) {
        std::string text;
        // The string holds 26 + 26 + 10 letters and digits and one space, 63 in all, and the draw
        // gives 0 to 62. Changing the string means changing this bound too.
        for (int k = 0; k < length; ++k) text += letters[static_cast<std::size_t>(rng.uniform(0, 63))];
        return text;
    };
    const int columnWidth = 300;
    // Columns start at x = 20, 350, 680 and so on up to 2000, seven in all; one at 2330 would run
    // past the 2500 pixel width.
    for (int x = 20; x + columnWidth < tableSize.width; x += columnWidth + 30) {
        int y = rng.uniform(30, 90);
        while (y < tableSize.height - 20) {
            // About one line in twelve is a headline. putText places the baseline, so the taller
            // headline is put 30 pixels lower and takes 52 pixels of the column, against 17 for
            // small print.
            if (rng.uniform(0, 12) == 0) {
                cv::putText(table, words(9), cv::Point(x, y + 30), cv::FONT_HERSHEY_DUPLEX, 1.3, cv::Scalar(20, 20, 20),
                            3, cv::LINE_AA);
                y += 52;
            } else {
                cv::putText(table, words(34), cv::Point(x, y), cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar(35, 35, 40), 1,
                            cv::LINE_AA);
                y += 17;
            }
        }
    }
    return table;
}

// A wooden-looking table: grain along x, knots, and some scattered marks, all from the seed.
cv::Mat drawTable(std::uint64_t seed, VideoSpec::Table look) {
    cv::RNG rng(seed);
    // The chosen look takes the generator straight after seeding, so each look has its own
    // sequence of draws; an added draw above this line would change all three tables.
    if (look == VideoSpec::Table::confetti) return drawConfetti(rng);
    if (look == VideoSpec::Table::print) return drawPrint(rng);
    const cv::Size size = tableSize;
    // Noise of 39 x 93 and 312 x 750 cells is stretched to the full 2500 x 1500. Both are
    // stretched about four times more along x than along y, and that makes the grain run along x.
    cv::Mat coarse(size.height / 16, size.width / 64, CV_32F), fine(size.height / 2, size.width / 8, CV_32F);
    rng.fill(coarse, cv::RNG::UNIFORM, 0.f, 1.f);
    rng.fill(fine, cv::RNG::UNIFORM, 0.f, 1.f);
    cv::Mat a, b;
    cv::resize(coarse, a, size, 0, 0, cv::INTER_CUBIC);
    cv::resize(fine, b, size, 0, 0, cv::INTER_LINEAR);
    cv::Mat grain = 0.6 * a + 0.4 * b;
    cv::Mat table(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const float g = grain.at<float>(y, x);
            // The sine turns the smooth noise into bands, like growth rings, and the y term shifts
            // their phase by a full turn about every 314 rows. ring stays within 0 to 1, so v
            // stays within 0.55 to 0.77 and the wood runs from about (110, 77, 50) to (154, 108,
            // 69).
            const float ring = 0.5f + 0.5f * std::sin(g * 18.0f + static_cast<float>(y) * 0.02f);
            const float v = 0.55f + 0.22f * ring;
            table.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<std::uint8_t>(200 * v), cv::saturate_cast<std::uint8_t>(140 * v),
                          cv::saturate_cast<std::uint8_t>(90 * v));
        }
    // Circles, lines and filled rectangles take turns by i % 3. They break up the repeating grain
    // with distinct marks.
    for (int i = 0; i < 160; ++i) {
        const cv::Point c(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const int r = rng.uniform(4, 30);
        const cv::Scalar colour(rng.uniform(40, 230), rng.uniform(40, 200), rng.uniform(30, 160));
        if (i % 3 == 0)
            cv::circle(table, c, r, colour, rng.uniform(1, 4), cv::LINE_AA);
        else if (i % 3 == 1)
            cv::line(table, c, c + cv::Point(rng.uniform(-80, 80), rng.uniform(-80, 80)), colour, 2, cv::LINE_AA);
        else
            cv::rectangle(table, c, c + cv::Point(r, r / 2 + 2), colour, cv::FILLED, cv::LINE_AA);
    }
    return table;
}

// The key at `frame` of keys sorted by frame: linearly between two, `blend(a, b, t)` mixing them.
template <typename Key, typename Blend>
Key keyAt(const std::vector<Key>& keys, int frame, Blend blend) {
    // Without keys the result is a Key with its default values.
    if (keys.empty()) return {};
    // Before the first key the first one holds, and its own frame number is kept.
    if (frame <= keys.front().frame) return keys.front();
    // The first key at or after the frame closes the span, so here a.frame < frame <= b.frame. In
    // the "short" film, frame 6 lies between keys 0 and 12: t is 0.5, and x goes from 0.06 and
    // 0.02 to 0.04.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (frame > keys[i].frame) continue;
        const Key &a = keys[i - 1], &b = keys[i];
        const double t = b.frame == a.frame ? 1.0 : static_cast<double>(frame - a.frame) / (b.frame - a.frame);
        // blend gets the mixing function and applies it field by field. The frame number it fills
        // in is only a placeholder, replaced on the next line.
        Key out = blend(a, b, [t](double p, double q) { return p + (q - p) * t; });
        out.frame = frame;
        return out;
    }
    // Past the last key that key holds, which also lets the renderer ask for the frame after the
    // last one.
    return keys.back();
}

// The result is filled by position, so the order of the mixed values has to follow the order of
// TableKey's fields. lightAt depends on LightKey in the same way.
VideoSpec::TableKey tableAt(const VideoSpec& spec, int frame) {
    return keyAt(spec.table, frame, [](const VideoSpec::TableKey& a, const VideoSpec::TableKey& b, auto mix) {
        return VideoSpec::TableKey{0,
                                   mix(a.x, b.x),
                                   mix(a.y, b.y),
                                   mix(a.z, b.z),
                                   mix(a.tiltX, b.tiltX),
                                   mix(a.tiltY, b.tiltY),
                                   mix(a.roll, b.roll)};
    });
}

// Table metres (x right, y down, from its centre) to frame pixels.
cv::Matx33d tableToFrame(const VideoSpec& spec, const VideoSpec::TableKey& key) {
    // The focal length in pixels equals the frame width, a horizontal view of about 53 degrees. A
    // table facing the camera at z metres therefore shows z metres of its width: at 0.3 m, 0.15 m
    // to each side of the middle.
    const double f = spec.width;
    const cv::Matx33d k(f, 0, spec.width / 2.0, 0, f, spec.height / 2.0, 0, 0, 1);
    cv::Mat rx, ry, rz;
    const double d = CV_PI / 180;
    cv::Rodrigues(cv::Vec3d(key.tiltX * d, 0, 0), rx);
    cv::Rodrigues(cv::Vec3d(0, key.tiltY * d, 0), ry);
    cv::Rodrigues(cv::Vec3d(0, 0, key.roll * d), rz);
    // Read from the right: the table is rolled in its own plane first, then tilted about x, then
    // about y. Another order gives another pose for the same key.
    const cv::Matx33d r(cv::Mat(ry * rx * rz));
    // Points on the table have no height, so the rotation's third column drops out and the
    // position of the table's centre takes its place. With no rotation, x = 0.03 at z = 0.3 and
    // width 960 puts the centre 96 pixels right of the middle.
    const cv::Matx33d plane(r(0, 0), r(0, 1), key.x, r(1, 0), r(1, 1), key.y, r(2, 0), r(2, 1), key.z);
    return k * plane;
}

// The card where it is at `frame` (its moves, when it has any).
VideoSpec::Card cardAt(const VideoSpec::Card& card, int frame) {
    const auto& keys = card.moves;
    // Only u, v and roll are replaced below; the target, picture, size and held flag come from the
    // card as it stands.
    VideoSpec::Card at = card;
    if (keys.empty()) return at;
    const VideoSpec::CardKey* a = &keys.front();
    const VideoSpec::CardKey* b = &keys.front();
    // After the loop a is the last key before the frame and b the first at or after it. Before the
    // first key and after the last one, both point to the same key.
    for (const VideoSpec::CardKey& k : keys) {
        b = &k;
        if (k.frame >= frame) break;
        a = &k;
    }
    // When a and b are the same key, t is 1, which avoids dividing by zero and gives that key's
    // place. For the lion in "play", frame 35 between keys 25 and 65 has t = 0.25, eased to 0.156,
    // so u has gone from 0.32 to about 0.281.
    const double t = b->frame == a->frame
        ? 1.0
        : std::clamp(static_cast<double>(frame - a->frame) / (b->frame - a->frame), 0.0, 1.0);
    // Eased, as a hand moves: slow at the start and the end of each move.
    const double s = t * t * (3 - 2 * t);
    at.u = a->u + (b->u - a->u) * s;
    at.v = a->v + (b->v - a->v) * s;
    // Degrees are blended as plain numbers, so a move from 350 to 10 would turn back through 180.
    at.roll = a->roll + (b->roll - a->roll) * s;
    return at;
}

// A hand holding the card by its lower edge: the wrist and palm below it, the thumb over the
// card's white border. Drawn in table metres and projected like the card.
void drawHand(cv::Mat& out, const cv::Matx33d& toFrame, const VideoSpec::Card& card, const cv::Mat& picture) {
    // The printed width is given and the height follows from the picture's shape, as in
    // cardToTable, so the hand meets the card's lower edge.
    const double halfHeight = card.printedWidth * picture.rows / picture.cols / 2;
    const double r = card.roll * CV_PI / 180, c = std::cos(r), n = std::sin(r);
    // Card-centred metres (x right, y down) to frame pixels.
    const auto project = [&](double x, double y) {
        const cv::Vec3d p = toFrame * cv::Vec3d(card.u + c * x - n * y, card.v + n * x + c * y, 1);
        // Points are in sixteenths of a pixel, matching the shift of 4 passed to the polygon
        // fills: 100.5 becomes 1608. Change both together, or the hand lands in the wrong place at
        // the wrong size.
        return cv::Point(static_cast<int>(std::lround(p[0] / p[2] * 16)),
                         static_cast<int>(std::lround(p[1] / p[2] * 16)));
    };
    // The outline is made of 40 points, 9 degrees apart, each projected by itself, so the ellipse
    // gets the same perspective as the card.
    const auto ellipse = [&](double cx, double cy, double rx, double ry, double turn) {
        std::vector<cv::Point> points;
        for (int i = 0; i < 40; ++i) {
            const double a = i * CV_PI / 20;
            const double x = rx * std::cos(a), y = ry * std::sin(a);
            points.push_back(
                project(cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)));
        }
        return points;
    };
    const cv::Scalar skin(224, 172, 140), shade(196, 144, 116);
    // The palm ellipse is centred here and reaches 36 mm up, so its top lies 6 mm below the card's
    // edge.
    const double palmY = halfHeight + 0.042;  // the palm's top just below the card
    const std::vector<cv::Point> wrist = {project(-0.022, palmY), project(0.022, palmY), project(0.026, palmY + 0.25),
                                          project(-0.026, palmY + 0.25)};
    // Later shapes cover earlier ones: the palm hides the top of the wrist, and the thumb comes
    // last.
    cv::fillConvexPoly(out, wrist, shade, cv::LINE_AA, 4);
    cv::fillConvexPoly(out, ellipse(0, palmY, 0.032, 0.036, 0), skin, cv::LINE_AA, 4);
    // The shaded ellipse is slightly larger than the skin one drawn over it, which leaves a thin
    // dark rim round the thumb. The thumb is turned by about 20 degrees and reaches some 7 mm over
    // the card's lower edge.
    cv::fillConvexPoly(out, ellipse(-0.016, halfHeight + 0.004, 0.006, 0.012, 0.35), shade, cv::LINE_AA, 4);
    cv::fillConvexPoly(out, ellipse(-0.016, halfHeight + 0.004, 0.005, 0.0105, 0.35), skin, cv::LINE_AA, 4);
}

// The picture streaked along the way the table's centre moves in `shutter` of a frame.
void streak(cv::Mat& out, const cv::Matx33d& now, const cv::Matx33d& next, double shutter) {
    const auto centre = [](const cv::Matx33d& h) {
        const cv::Vec3d p = h * cv::Vec3d(0, 0, 1);
        return cv::Point2d(p[0] / p[2], p[1] / p[2]);
    };
    // One movement stands for the whole picture, so a card's own moves add nothing to the streak.
    // At 45 pixels a frame and a shutter of 0.4 the streak is 18 pixels long.
    const cv::Point2d move = (centre(next) - centre(now)) * shutter;
    const double length = std::hypot(move.x, move.y);
    if (length < 1) return;
    // The side is odd so that the kernel has a middle pixel and the filter does not shift the
    // picture; 18 pixels give 19.
    const int side = 2 * static_cast<int>(std::ceil(length / 2)) + 1;
    cv::Mat kernel = cv::Mat::zeros(side, side, CV_32F);
    const int middle = side / 2;  // the middle pixel of an odd side
    const cv::Point2d mid(middle, middle);
    // The line runs half the movement to each side of the middle, so the corners in the truth stay
    // at the middle of the streak.
    cv::line(kernel, mid - move / 2, mid + move / 2, cv::Scalar(1), 1, cv::LINE_AA);
    // The weights are brought to a sum of 1, so the picture keeps its brightness whatever the
    // streak's length.
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(out, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

VideoSpec::LightKey lightAt(const VideoSpec& spec, int frame) {
    return keyAt(spec.lightRamp, frame, [](const VideoSpec::LightKey& a, const VideoSpec::LightKey& b, auto mix) {
        return VideoSpec::LightKey{0,
                                   mix(a.gain, b.gain),
                                   mix(a.gamma, b.gamma),
                                   mix(a.red, b.red),
                                   mix(a.green, b.green),
                                   mix(a.blue, b.blue)};
    });
}

// Gain, gamma and colour cast on an RGB picture, by a table per channel.
void relight(cv::Mat& out, const VideoSpec::LightKey& light) {
    cv::Mat table(1, 256, CV_8UC3);
    for (int v = 0; v < 256; ++v) {
        // Gamma bends the level first, then gain and the channel's factor scale it. At gain 0.3
        // and gamma 1.8, an input of 128 gives about 22 and 255 gives about 76; at gain 1.4 the
        // brightest inputs are clamped to 255.
        const double level = 255 * light.gain * std::pow(v / 255.0, light.gamma);
        table.at<cv::Vec3b>(0, v) = cv::Vec3b(cv::saturate_cast<std::uint8_t>(level * light.red),
                                              cv::saturate_cast<std::uint8_t>(level * light.green),
                                              cv::saturate_cast<std::uint8_t>(level * light.blue));
    }
    cv::LUT(out, table, out);
}

// Takes picture pixels to table metres. The picture's centre lands exactly on (u, v) for any roll,
// because the offsets cancel the rotated centre.
cv::Matx33d cardToTable(const VideoSpec::Card& card, const cv::Mat& picture) {
    const double s = card.printedWidth / picture.cols;
    const double c = std::cos(card.roll * CV_PI / 180) * s, n = std::sin(card.roll * CV_PI / 180) * s;
    const double cx = picture.cols / 2.0, cy = picture.rows / 2.0;
    // Rotate about the picture's centre, scale to metres, place at (u, v).
    return cv::Matx33d(c, -n, card.u - c * cx + n * cy, n, c, card.v - n * cx - c * cy, 0, 0, 1);
}

std::string fixed(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

VideoSpec::Card card(const std::filesystem::path& assets, const std::string& target, double u, double v, double roll) {
    // The prefix picks the folder: "EduLion" is read from ZentrikEdu_Animal and "Lion" from
    // new_Faunix. The same name is the target that reports are later matched against.
    const bool edu = target.starts_with("Edu");
    VideoSpec::Card c;
    c.target = target;
    c.picture = assets / (edu ? "ZentrikEdu_Animal" : "new_Faunix") / (target + ".jpg");
    c.u = u;
    c.v = v;
    c.roll = roll;
    return c;
}

// Five seconds at 960x540 from a camera 42 cm over the table that sways to `midway` and back.
void stillCamera(VideoSpec& spec, std::uint64_t seed, const VideoSpec::TableKey& midway) {
    spec.width = 960;
    spec.height = 540;
    spec.frames = 150;
    spec.seed = seed;
    spec.blur = 0.6;
    spec.noise = 2;
    // The frame of midway has to lie between 0 and 149, since the key lookup expects keys sorted
    // by frame. Frame 149 is the last of the 150.
    spec.table = {{0, 0, 0, 0.42, 12, 0, 0}, midway, {149, 0, 0, 0.42, 12, 0, 0}};
}

}  // namespace

// An unknown name gives nullopt. Fields a branch does not set keep the defaults of VideoSpec.
std::optional<VideoSpec> standardVideo(const std::string& name, const std::filesystem::path& assets) {
    VideoSpec spec;
    spec.name = name;
    if (name == "pan") {
        // The last table key is at 300, one past the last frame, so the movement worked out for
        // frame 299 is still that of the sweep.
        spec.frames = 300;
        spec.seed = 7;
        spec.cards = {card(assets, "Lion", -0.15, -0.02, 10), card(assets, "EduGiraffe", 0.0, 0.03, -20),
                      card(assets, "Zebra", 0.16, -0.01, 35), card(assets, "EduLion", 0.32, 0.02, -5)};
        // The camera sweeps across the table and back, tilting and coming closer on the way.
        spec.table = {{0, 0.42, 0, 0.32, 10, 0, 0},          {70, 0.05, 0.01, 0.27, 35, -20, 5},
                      {130, -0.22, -0.01, 0.30, 48, 10, -5}, {170, -0.42, 0, 0.34, 20, 30, 0},
                      {230, -0.05, 0.02, 0.26, -25, 40, 10}, {300, 0.30, 0, 0.3, 0, 0, 0}};
        return spec;
    }
    if (name == "play") {
        spec.width = 960;
        spec.height = 540;
        spec.frames = 300;
        spec.seed = 11;
        spec.blur = 0.6;
        spec.noise = 2;
        spec.table = {{0, 0, -0.01, 0.3, 18, 0, 0}};
        // Out of view is 0.3 m to a side; the cards come in from the right, the left and below.
        VideoSpec::Card lion = card(assets, "Lion", 0, 0, 0);
        // Two neighbouring keys with the same place make a pause: the lion waits out of view until
        // frame 25, slides in until 65, and leaves between 165 and 205.
        lion.moves = {{0, 0.32, 0.02, 20},
                      {25, 0.32, 0.02, 20},
                      {65, 0.07, 0.01, 5},
                      {165, 0.07, 0.01, 0},
                      {205, 0.32, 0.0, -15}};
        VideoSpec::Card zebra = card(assets, "EduZebra", 0, 0, 0);
        zebra.moves = {{0, -0.32, 0.0, -20},
                       {85, -0.32, 0.0, -20},
                       {125, -0.07, 0.0, -8},
                       {240, -0.07, 0.01, -12},
                       {280, -0.32, 0.02, -25}};
        VideoSpec::Card giraffe = card(assets, "EduGiraffe", 0, 0, 0);
        giraffe.moves = {
            {0, 0.08, 0.3, 0}, {195, 0.08, 0.3, 0}, {230, 0.07, 0.0, 6}, {265, 0.07, 0.0, 0}, {299, 0.1, 0.3, 10}};
        // The flag is set through the pointers before each card is copied into the spec; set on
        // the locals afterwards, it would not reach the spec.
        for (VideoSpec::Card* c : {&lion, &zebra, &giraffe}) {
            c->held = true;
            spec.cards.push_back(*c);
        }
        return spec;
    }
    if (name == "table") {
        // Five cards lying side by side under a still camera that sways a little.
        stillCamera(spec, 13, {75, 0.01, 0.005, 0.41, 15, 4, 2});
        spec.cards = {card(assets, "Lion", -0.13, -0.045, 4), card(assets, "Zebra", 0, -0.05, -3),
                      card(assets, "EduGiraffe", 0.13, -0.045, 6), card(assets, "Elephant", -0.065, 0.05, -5),
                      card(assets, "EduMonkey", 0.065, 0.05, 3)};
        return spec;
    }
    if (name == "feeding") {
        // The feeding game's three pairs under a still camera: the monkey, rabbit and cow cards in a
        // row, the carrot and the grass lying in front of their animals, and the banana brought in
        // by hand from below to the monkey, where it is held to the end.
        stillCamera(spec, 31, {75, 0.005, 0.005, 0.415, 14, 3, 1});
        spec.cards = {card(assets, "EduMonkey", -0.12, -0.05, 3), card(assets, "EduRabbit", 0, -0.05, -4),
                      card(assets, "EduCow", 0.12, -0.05, 5), card(assets, "EduCarrot", 0.01, 0.055, 6),
                      card(assets, "EduGrass", 0.125, 0.055, -3)};
        VideoSpec::Card banana = card(assets, "EduBanana", 0, 0, 0);
        banana.held = true;
        banana.moves = {{0, -0.12, 0.3, 15}, {15, -0.12, 0.3, 15}, {45, -0.115, 0.055, 2}, {149, -0.115, 0.057, 0}};
        // Added last, so the banana and its hand are drawn over the cards already lying there.
        spec.cards.push_back(banana);
        return spec;
    }
    if (name == "motion") {
        // To and fro across the two cards every six frames, about 45 pixels a frame at the fastest,
        // the shutter open for 40% of the frame.
        spec.frames = 90;
        spec.seed = 17;
        spec.blur = 0.3;
        spec.shutter = 0.4;
        spec.cards = {card(assets, "Elephant", -0.05, 0, 8), card(assets, "EduMonkey", 0.06, 0.01, -12)};
        spec.table = {{0, 0.0, 0, 0.3, 10, 0, 0}};
        // Keys fall on frames 6, 12 and so on up to 84; after that the camera stands still. Key 1,
        // for example, is frame 6 with x = -0.055, y = 0, z = 0.29, tilts of 20 and -4 degrees and
        // no roll.
        for (int key = 1; key * 6 < spec.frames; ++key) {
            const double side = key % 2 ? -1 : 1;
            spec.table.push_back({key * 6, 0.055 * side, 0.01 * side * (key % 3 - 1), 0.3 - 0.01 * (key % 2),
                                  15.0 + 5 * (key % 3), 4.0 * side, 2.0 * (key % 3 - 1)});
        }
        return spec;
    }
    if (name == "entry") {
        // Out of view is 0.3 m to the side; the cards slide in from the right, one after another.
        spec.frames = 120;
        spec.seed = 19;
        spec.tableLook = VideoSpec::Table::confetti;
        spec.table = {{0, 0, 0, 0.3, 55, 0, 0}};
        const double places[3] = {-0.07, 0.0, 0.07};
        const char* names[3] = {"Giraffe", "EduCow", "Octopus"};
        for (int i = 0; i < 3; ++i) {
            VideoSpec::Card c = card(assets, names[i], 0, 0, 0);
            // The cards set off at frames 10, 40 and 70 and arrive 14 frames later, at 24, 54 and
            // 84, so one is at rest before the next moves. Their final rolls are -4, 0 and 4
            // degrees.
            const int start = 10 + 30 * i;
            c.moves = {{0, 0.3, 0, 0}, {start, 0.3, 0, 0}, {start + 14, places[i], 0.0, 4.0 * (i - 1)}};
            spec.cards.push_back(c);
        }
        return spec;
    }
    if (name == "light") {
        spec.frames = 90;
        spec.seed = 23;
        spec.noise = 6;
        spec.cards = {card(assets, "Kangaroo", -0.05, 0, 5), card(assets, "EduWhale", 0.06, 0.01, -10)};
        spec.table = {{0, 0.01, 0, 0.3, 12, 0, 0}, {89, -0.01, 0.01, 0.3, 18, 6, 2}};
        // Dim, warm and of a steep gamma at first, bright and cool on the way, dim again at the end.
        spec.lightRamp = {{0, 0.3, 1.8, 1.0, 0.8, 0.55},
                          {30, 1, 1, 1, 1, 1},
                          {55, 1.4, 0.6, 0.8, 0.95, 1.15},
                          {89, 0.3, 1.8, 1.0, 0.8, 0.55}};
        return spec;
    }
    // No cards at all: the truth has a header and no card lines, so any report on this film counts
    // as a wrong card.
    if (name == "empty") {
        spec.frames = 90;
        spec.seed = 29;
        spec.tableLook = VideoSpec::Table::print;
        spec.table = {{0, 0.05, 0, 0.3, 15, 0, 0}, {89, -0.05, 0.02, 0.28, 30, 10, 5}};
        return spec;
    }
    if (name == "short") {
        spec.frames = 60;
        spec.seed = 3;
        spec.cards = {card(assets, "Lion", -0.04, 0, 5), card(assets, "EduZebra", 0.07, 0.01, -15)};
        // By the last key the table's centre is 0.34 m to the left while the view reaches 0.15 m,
        // so the centres of both cards have left the picture.
        spec.table = {{0, 0.06, 0, 0.3, 0, 0, 0},
                      {12, 0.02, 0, 0.28, 20, -15, 0},
                      {24, -0.02, 0.01, 0.27, 40, 10, 5},
                      {40, -0.16, 0, 0.3, 25, 30, 0},
                      {59, -0.34, 0, 0.3, 0, 0, 0}};
        return spec;
    }
    return std::nullopt;
}

VideoRenderer::VideoRenderer(VideoSpec spec) : video(std::move(spec)) {
    // Reads the member, because the parameter has already been moved from.
    tableTexture = drawTable(video.seed, video.tableLook);
    for (const VideoSpec::Card& c : video.cards) {
        cv::Mat picture = pictureOf(c.picture);
        cv::GaussianBlur(picture, picture, cv::Size(0, 0), 0.6);
        // pictures runs parallel to video.cards, and frame() uses one index for both.
        pictures.push_back(picture);
    }
}

cv::Mat VideoRenderer::frame(int index, std::vector<CardTruth>& truth) {
    const VideoSpec& spec = video;
    const VideoSpec::TableKey key = tableAt(spec, index);
    const cv::Matx33d toFrame = tableToFrame(spec, key);
    const cv::Size size(spec.width, spec.height);
    const double half = texturePixelsPerMetre;
    // Takes texture pixels to table metres with the origin at the table's centre: pixel (1250,
    // 750) becomes (0, 0).
    const cv::Matx33d textureToTable(1 / half, 0, -tableWidth / 2, 0, 1 / half, -tableHeight / 2, 0, 0, 1);
    cv::Mat out;
    cv::warpPerspective(tableTexture, out, cv::Mat(toFrame * textureToTable), size, cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(70, 70, 80));
    truth.clear();
    // Cards are drawn in the order of the spec, so a later one covers an earlier one where they
    // overlap.
    for (std::size_t i = 0; i < spec.cards.size(); ++i) {
        const cv::Mat& picture = pictures[i];
        const VideoSpec::Card placed = cardAt(spec.cards[i], index);
        // Picture pixels go to table metres and then to frame pixels. The same matrix draws the
        // card and gives its corners, so the truth cannot drift from the picture.
        const cv::Matx33d h = toFrame * cardToTable(placed, picture);
        // The transparent border leaves the pixels outside the card as they were; a constant
        // border would wipe out the table and the cards drawn before.
        cv::warpPerspective(picture, out, cv::Mat(h), size, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        if (placed.held) drawHand(out, toFrame, placed, picture);
        CardTruth t;
        t.target = spec.cards[i].target;
        // Top left, top right, bottom right, bottom left of the picture, whichever way the card is
        // turned. Reported corners need the same order.
        const cv::Point2d model[4] = {{0, 0},
                                      {static_cast<double>(picture.cols), 0},
                                      {static_cast<double>(picture.cols), static_cast<double>(picture.rows)},
                                      {0, static_cast<double>(picture.rows)}};
        int inside = 0;
        for (int k = 0; k < 4; ++k) {
            const cv::Vec3d p = h * cv::Vec3d(model[k].x, model[k].y, 1);
            const cv::Point2f c(static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2]));
            t.corners[static_cast<std::size_t>(k)] = c;
            // A corner counts as inside only with a margin of one pixel. Being covered by a hand
            // or another card plays no part in full or visible.
            if (c.x >= 1 && c.y >= 1 && c.x < static_cast<float>(spec.width - 1) &&
                c.y < static_cast<float>(spec.height - 1))
                ++inside;
        }
        t.full = inside == 4;
        // visible tests the upright box round the corners, so a turned card just outside a corner
        // of the frame can count as visible with none of its pixels showing.
        const cv::Rect2f box = cv::boundingRect(std::vector<cv::Point2f>(t.corners.begin(), t.corners.end()));
        t.visible =
            (box & cv::Rect2f(0, 0, static_cast<float>(spec.width), static_cast<float>(spec.height))).area() > 0;
        truth.push_back(t);
    }

    // The camera: blur with the motion, light that swings, sensor noise.
    cv::RNG rng(spec.seed * 1000003 + static_cast<std::uint64_t>(index));
    const VideoSpec::TableKey next = tableAt(spec, index + 1);
    // Sideways movement in metres times the focal length over the distance: 0.01 m at 0.3 m and
    // width 960 is 32 pixels.
    const double speed = std::hypot(next.x - key.x, next.y - key.y) * spec.width / key.z;  // pixels per frame
    // Blur grows with the speed, and frames 5, 22, 39 and so on get an extra share. With blur 0.6
    // and a still camera sigma is 0.18, too little to be applied, but 0.78 on those frames.
    const double sigma = spec.blur * (0.3 + 0.1 * speed + ((index % 17) == 5 ? 1.0 : 0));
    if (sigma > 0.2) cv::GaussianBlur(out, out, cv::Size(0, 0), sigma);
    // Blur and streak come before the light and the noise; noise added earlier would be smoothed
    // away with the picture.
    if (spec.shutter > 0) streak(out, toFrame, tableToFrame(spec, next), spec.shutter);
    if (spec.lightRamp.empty()) {
        // Without a ramp, brightness swings over about 57 frames and the offset over about 90,
        // both in proportion to spec.light.
        const double gain = 1 + spec.light * std::sin(index * 0.11), offset = 12 * spec.light * std::cos(index * 0.07);
        out.convertTo(out, CV_8U, gain, offset);
    } else {
        relight(out, lightAt(spec, index));
    }
    if (spec.noise > 0) {
        // Noise can be negative, so it is held and added in signed 16 bits and clamped only at the
        // end: 250 + 9 becomes 255 and 3 - 7 becomes 0. The generator is seeded from the spec's
        // seed and the frame index, so a frame does not depend on those rendered before it.
        cv::Mat noise(size, CV_16SC3);
        rng.fill(noise, cv::RNG::NORMAL, 0, spec.noise);
        cv::Mat sum;
        cv::add(out, noise, sum, cv::noArray(), CV_16SC3);
        sum.convertTo(out, CV_8U);
    }
    return out;
}

std::optional<std::filesystem::path> ensureVideo(const std::string& name, const std::filesystem::path& folder,
                                                 const std::filesystem::path& streamingAssets, std::string* error) {
    // Part of the file name. The checksum covers only the card pictures, so a change to a spec or
    // to the drawing code needs a higher number here, or films already on disk go on being used.
    constexpr int generatorVersion = 2;
    const auto spec = standardVideo(name, streamingAssets);
    if (!spec) {
        if (error) *error = "no video named " + name;
        return std::nullopt;
    }
    // The file name carries a checksum of the card pictures it is filmed from: a video kept from
    // before the cards were redrawn would show cards the datasets no longer hold.
    std::vector<std::uint8_t> pictures;
    for (const VideoSpec::Card& c : spec->cards) {
        const auto bytes = engine::files::readAll(c.picture);
        if (!bytes) {
            if (error) *error = "cannot read " + c.picture.string();
            return std::nullopt;
        }
        // The bytes are joined in the order of the cards, so reordering them changes the checksum
        // as well.
        pictures.insert(pictures.end(), bytes->begin(), bytes->end());
    }
    char key[16];
    std::snprintf(key, sizeof key, "%08x", engine::targetdb::checksum(pictures));
    const std::filesystem::path file = folder / (name + "-v" + std::to_string(generatorVersion) + "-" + key + ".avi");
    // The truth is written after the video is in place, so finding it means the film was finished.
    // A video without one is rendered again.
    if (std::filesystem::exists(file.string() + ".truth")) return file;
    if (!writeVideo(*spec, file, error)) return std::nullopt;
    return file;
}

// Holds the whole film in memory: a 960 x 540 frame takes about 1.6 MB, so 300 frames take close
// to 470 MB. A video that neither backend opens gives an empty list.
std::vector<cv::Mat> readFrames(const std::filesystem::path& video) {
    std::vector<cv::Mat> frames;
    // Decoded as the app's video camera decodes them (FFmpeg first), picture for picture.
    cv::VideoCapture capture(video.string(), cv::CAP_FFMPEG);
    if (!capture.isOpened()) capture.open(video.string(), cv::CAP_OPENCV_MJPEG);
    cv::Mat bgr;
    while (capture.read(bgr)) {
        // A new matrix for each frame. Matrices share pixels when copied, so one declared outside
        // the loop would leave the entries all showing the last frame.
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        frames.push_back(rgb);
    }
    return frames;
}

// Models come in the order of the two datasets, and a dataset that cannot be read throws instead
// of giving a shorter list.
std::vector<std::shared_ptr<const engine::TargetModel>> shippedModels(const std::filesystem::path& streamingAssets) {
    std::vector<std::shared_ptr<const engine::TargetModel>> models;
    for (const char* dataset : {"Faunix", "marker_educard181214"}) {
        std::string error;
        auto targets =
            engine::targetdb::readFile(streamingAssets / "Vuforia" / (std::string(dataset) + ".dat"), &error);
        if (!targets) throw std::runtime_error(error);
        for (engine::TargetModel& t : *targets) models.push_back(std::make_shared<engine::TargetModel>(std::move(t)));
    }
    return models;
}

// Exceptions from rendering and from the file system end here as false and a message, so callers
// need no try block.
bool writeVideo(const VideoSpec& spec, const std::filesystem::path& video, std::string* error) {
    try {
        VideoRenderer renderer(spec);
        std::filesystem::create_directories(video.parent_path());
        // The process id keeps two processes making the same film from writing into one file. The
        // partial file lies in the target folder, so the rename puts the complete video in place
        // in one step.
        const std::filesystem::path partial = video.string() + "." + std::to_string(::getpid()) + ".partial.avi";
        cv::VideoWriter writer(partial.string(), cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'),
                               spec.fps, cv::Size(spec.width, spec.height));
        if (!writer.isOpened()) throw std::runtime_error("cannot write " + partial.string());
        writer.set(cv::VIDEOWRITER_PROP_QUALITY, 92);
        std::ostringstream truth;
        truth << "faunix-truth 1 " << spec.width << ' ' << spec.height << ' ' << spec.frames << ' ' << spec.fps << '\n';
        std::vector<CardTruth> cards;
        cv::Mat bgr;
        for (int f = 0; f < spec.frames; ++f) {
            const cv::Mat rgb = renderer.frame(f, cards);
            cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
            writer.write(bgr);
            // One line per card and frame: frame, target, four corners as x y pairs, full,
            // visible. Fields are parted by spaces, so a target name must not contain one.
            // readTruth reads the same order.
            for (const CardTruth& c : cards) {
                truth << f << ' ' << c.target;
                for (const cv::Point2f& p : c.corners) truth << ' ' << fixed(p.x) << ' ' << fixed(p.y);
                truth << ' ' << c.full << ' ' << c.visible << '\n';
            }
        }
        // Closes the video before the rename, so the file is complete when it gets its final name.
        writer.release();
        std::filesystem::rename(partial, video);
        return engine::files::writeAtomic(video.string() + ".truth", truth.str(), error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::optional<VideoTruth> readTruth(const std::filesystem::path& file, std::string* error) {
    const auto text = engine::files::readText(file);
    if (!text) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string magic;
    int version = 0, width = 0, height = 0, frames = 0;
    double fps = 0;
    // The frame count is checked before it sizes the vector below, so a damaged header cannot ask
    // for a huge allocation.
    if (!(in >> magic >> version >> width >> height >> frames >> fps) || magic != "faunix-truth" || version != 1 ||
        frames <= 0 || frames > 100000) {
        if (error) *error = file.string() + ": not a truth file";
        return std::nullopt;
    }
    // One entry per frame from the start, so frames without cards stay as empty lists and indices
    // still match the video.
    VideoTruth truth(static_cast<std::size_t>(frames));
    int f = 0;
    while (in >> f) {
        CardTruth c;
        int full = 0, visible = 0;
        in >> c.target;
        for (cv::Point2f& p : c.corners) in >> p.x >> p.y;
        in >> full >> visible;
        // A failed read makes the later ones fail too, so one test after the last field covers the
        // line. The range test protects the index into truth.
        if (!in || f < 0 || f >= frames) {
            if (error) *error = file.string() + ": bad line for frame " + std::to_string(f);
            return std::nullopt;
        }
        c.full = full != 0;
        c.visible = visible != 0;
        truth[static_cast<std::size_t>(f)].push_back(std::move(c));
    }
    return truth;
}

// Mean distance between corners with the same index. Four corners each off by (3, 4) give 5
// pixels, while the right outline listed from another corner gives a large distance.
double cornerDistance(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double sum = 0;
    for (std::size_t k = 0; k < 4; ++k) sum += cv::norm(a[k] - b[k]);
    return sum / 4;
}

// Adds one frame to the running totals. The frame has to lie within truth: the loop below indexes
// it directly, and only the look-back through at() checks its range.
void TrackingScore::add(const VideoTruth& truth, int frame, const std::vector<Sighting>& reported) {
    const auto at = [&](int f, const std::string& target) -> const CardTruth* {
        if (f < 0 || f >= static_cast<int>(truth.size())) return nullptr;
        for (const CardTruth& c : truth[static_cast<std::size_t>(f)])
            if (c.target == target) return &c;
        return nullptr;
    };
    const auto sighting = [&](const std::string& target) -> const Sighting* {
        for (const Sighting& s : reported)
            if (s.target == target) return &s;
        return nullptr;
    };
    constexpr double tolerance = 10;
    for (const CardTruth& c : truth[static_cast<std::size_t>(frame)]) {
        const CardTruth* before = at(frame - 1, c.target);
        const CardTruth* earlier = at(frame - 2, c.target);
        // A card counts as one to be found only when in full view in this frame and the two before
        // it. One that is full from frame 10 counts from frame 12, and frames 0 and 1 add no
        // positives.
        if (!c.full || !before || !before->full || !earlier || !earlier->full) continue;
        ++positives;
        const Sighting* s = sighting(c.target);
        if (!s) continue;
        const double error = cornerDistance(s->corners, c.corners);
        // A report more than 10 pixels off leaves the positive without a hit, and its error stays
        // out of the corner statistics.
        if (error > tolerance) continue;
        ++hits;
        cornerErrorSum += error;
        cornerErrors.push_back(error);
        worstCornerError = std::max(worstCornerError, error);
    }
    for (const Sighting& s : reported) {
        const CardTruth* c = at(frame, s.target);
        // The truth lists the film's cards in each frame, even those out of view, so no entry
        // means the film does not have this card.
        if (!c) {
            ++reports;
            ++wrongCard;
            continue;
        }
        // A report shortly after the card has gone counts neither for nor against. With a lag of 3
        // and a card last visible in frame 40, reports up to frame 43 are skipped; from 44 they
        // count as reports but not as correct.
        if (!c->visible) {
            bool recent = false;
            for (int back = 1; back <= lag; ++back)
                if (const CardTruth* b = at(frame - back, s.target); b && b->visible) recent = true;
            if (recent) continue;
        }
        ++reports;
        // Only the card's presence matters here; how well the corners fit was judged in the loop
        // above.
        if (c->visible) ++correct;
    }
}

double TrackingScore::cornerErrorP95() const {
    if (cornerErrors.empty()) return 0;
    std::vector<double> sorted = cornerErrors;
    std::sort(sorted.begin(), sorted.end());
    // With 20 errors the index is 19, the largest; with 100 it is 95. The sort works on a copy, so
    // the member keeps its order.
    return sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
}

// Gives one number per card, in the order the cards first appear in the truth: the frames from
// coming into full view to the first report within 10 pixels. Full from frame 40 and matched at 46
// gives 6; matched at once gives 0.
std::vector<int> framesToFind(const VideoTruth& truth, const std::vector<std::vector<Sighting>>& reportedByFrame) {
    struct Entry {
        std::string target;
        int since = -1, found = -1;
    };
    std::vector<Entry> entries;
    const std::size_t frames = std::min(truth.size(), reportedByFrame.size());
    for (std::size_t f = 0; f < frames; ++f)
        for (const CardTruth& c : truth[f]) {
            auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.target == c.target; });
            if (e == entries.end()) e = entries.insert(entries.end(), Entry{c.target});
            // The first find is final; a later loss of the card does not change it.
            if (e->found >= 0) continue;
            if (!c.full) {
                e->since = -1;  // it has to come into full view again
                continue;
            }
            if (e->since < 0) e->since = static_cast<int>(f);
            for (const Sighting& s : reportedByFrame[f])
                if (s.target == c.target && cornerDistance(s.corners, c.corners) <= 10)
                    e->found = static_cast<int>(f) - e->since;
        }
    std::vector<int> out;
    for (const Entry& e : entries)
        if (e.since >= 0 || e.found >= 0) out.push_back(e.found);
    return out;
}

}  // namespace faunix::cards

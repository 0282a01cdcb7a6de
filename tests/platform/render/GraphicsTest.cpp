// Drawing a frame: cameras and their backgrounds, lit models, canvases (images, fills, masks,
// groups, sort order), render textures and the stereo halves, probed pixel by pixel.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "platform/core/CameraFrame.h"
#include "platform/media/MediaRecorder.h"
#include "platform/media/MediaTestFolder.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/world/Renderer.h"

namespace engine::testing {
namespace {

using GraphicsTest = RenderFixture;

// One flat colour gives the same result wherever and however the texture is sampled, so probes
// need no allowance for filtering.
std::shared_ptr<Texture> plain(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h, "plain");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->setPixelColor(x, y, c);
    return t;
}

TEST_F(GraphicsTest, AModelCoversItsProjectedAreaOverTheCameraBackground) {
    Camera* cam = nullptr;
    {
        Engine::BuildScope build(e);
        cam = &camera(Color::blue());
        GameObject& box = e.activeScene().createObject("Box");
        // The probe below aims at y = 0, half a unit above this position, to land in the model's
        // body and not at its foot.
        box.transform().setLocalPosition({0, -0.5f, 4});
        // No model goes by this name, yet something must still be drawn in the renderer's colour.
        box.addComponent<MeshRenderer>().mesh = "NoSuchModel";
        box.getComponent<MeshRenderer>()->color = Color::red();
    }
    e.step();
    const Vector3 centre = cam->worldToScreenPoint({0, 0, 4});
    const Rgb inside = pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // Lighting scales the colour, so red is only required to be strong, while the channels the
    // model lacks must stay near zero.
    EXPECT_GT(inside.r, 100) << inside;
    EXPECT_LT(inside.g, 10) << inside;
    EXPECT_LT(inside.b, 10) << inside;
    EXPECT_TRUE(near(pixel(1, 1), {0, 0, 255})) << pixel(1, 1);
    EXPECT_TRUE(near(pixel(width - 2, height - 2), {0, 0, 255}));

    // The camera's picture replaces the plain colour, aspect-filled and the right way up (its rows
    // run from the top: a green top half over a yellow bottom half); the model stays in front.
    cam->showCameraFeed = true;
    // 8x6 has the shape of the 64x48 screen, so the picture is enlarged eight times and nothing is
    // cut off.
    CameraPicture picture{8, 6, std::vector<std::uint8_t>(8 * 6 * 3, 0)};
    for (int i = 0; i < 8 * 6; ++i) {
        picture.rgb[static_cast<std::size_t>(i) * 3 + 1] = 255;
        // Pixels 0 to 23 are the upper three rows and stay green; from 24 on red is added, which
        // makes yellow.
        if (i >= 8 * 3) picture.rgb[static_cast<std::size_t>(i) * 3] = 255;
    }
    e.service<CameraFrame>().submit(picture, 0);
    e.step();
    EXPECT_TRUE(near(pixel(1, 27), {0, 255, 0}, 60)) << pixel(1, 27);  // below the label; filtered near the halves
    EXPECT_TRUE(near(pixel(width - 2, 1), {255, 255, 0})) << pixel(width - 2, 1);
    EXPECT_GT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).r, 100);

    // A hidden renderer is not drawn.
    e.findObject("Box")->getComponent<MeshRenderer>()->setEnabled(false);
    e.step();
    // Green is 255 in both halves of the picture, so this holds whichever half the centre falls
    // in.
    EXPECT_GT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).g, 250);
}

// The picture's four quarters (rows from the top): red, green over blue, white.
CameraPicture quarters(int w, int h) {
    CameraPicture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px =
                &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
            const bool right = x >= w / 2, bottom = y >= h / 2;
            px[0] = !bottom && !right ? 255 : bottom && right ? 255 : 0;
            px[1] = right ? 255 : 0;
            px[2] = bottom ? 255 : 0;
        }
    return p;
}

TEST_F(GraphicsTest, TheCameraPictureFillsItsViewTheRightWayUpToTheEdges) {
    struct Case {
        int pictureWidth, pictureHeight;
        Rect view;          // the camera's rect
        int tolerance = 0;  // scaled on the CPU: libyuv's filter may lose up to two levels
    };
    const Case cases[] = {
        {64, 48, {0, 0, 1, 1}},           // pixel for pixel
        {128, 48, {0, 0, 1, 1}},          // wider: cut at both sides, still pixel for pixel
        {64, 80, {0, 0, 1, 1}},           // taller: cut at the top and bottom, pixel for pixel
        {16, 12, {0, 0, 1, 1}, 2},        // scaled up
        {40, 12, {0, 0, 1, 1}, 2},        // wider and scaled up: cut, then scaled
        {256, 192, {0, 0, 1, 1}, 2},      // scaled down
        {64, 48, {0.5f, 0, 0.5f, 1}},     // half the screen: the other half keeps its colour
        {16, 24, {0.5f, 0, 0.5f, 1}, 2},  // half the screen, scaled
    };
    Camera* cam = nullptr;
    {
        Engine::BuildScope build(e);
        cam = &camera(Color::black());
        cam->showCameraFeed = true;
    }
    for (const Case& k : cases) {
        cam->rect = k.view;
        CameraPicture picture = quarters(k.pictureWidth, k.pictureHeight);
        e.service<CameraFrame>().submit(picture, 0);
        e.step();
        const int x0 = static_cast<int>(k.view.x * width), x1 = static_cast<int>(k.view.xMax() * width) - 1;
        const int xm = (x0 + x1) / 2;
        const std::string where = std::to_string(k.pictureWidth) + "x" + std::to_string(k.pictureHeight) + " in x " +
            std::to_string(x0) + ".." + std::to_string(x1);
        const struct {
            int x, y;
            Rgb expected;
        } probes[] = {
            {x0, height - 1, {255, 0, 0}},
            {x1, height - 1, {0, 255, 0}},
            {x0, 0, {0, 0, 255}},
            {x1, 0, {255, 255, 255}},
            {xm - 2, height / 2 + 2, {255, 0, 0}},
            {xm + 3, height / 2 - 3, {255, 255, 255}},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(near(pixel(p.x, p.y), p.expected, k.tolerance))
                << where << " at " << p.x << "," << p.y << " " << pixel(p.x, p.y);
        if (x0 > 0) {
            EXPECT_TRUE(near(pixel(x0 - 1, height / 2), {0, 0, 0}, 0)) << where << pixel(x0 - 1, height / 2);
        }
    }

    // A new picture of the same size in the same view is shown, not the last one scaled before.
    cam->rect = {0, 0, 1, 1};
    for (const std::uint8_t green : std::initializer_list<std::uint8_t>{40, 200}) {
        CameraPicture plain{16, 12, std::vector<std::uint8_t>(16 * 12 * 3, 0)};
        for (std::size_t i = 1; i < plain.rgb.size(); i += 3) plain.rgb[i] = green;
        e.service<CameraFrame>().submit(plain, 0);
        e.step();
        for (const auto& [x, y] : {std::pair{0, 0}, {width / 2, height / 2}, {width - 1, height - 1}})
            EXPECT_TRUE(near(pixel(x, y), {0, green, 0}, 2)) << int(green) << " at " << x << "," << y << pixel(x, y);
    }
}

// Paced to the camera, a frame over its picture is drawn when something asks for it; in between
// the picture drawn last stays on the screen.
TEST_F(GraphicsTest, PacedToTheCameraAFrameIsDrawnOnANewPictureInputOrAReader) {
    {
        Engine::BuildScope build(e);
        camera(Color::blue()).showCameraFeed = true;
    }
    auto submitPicture = [&](std::uint8_t red) {
        CameraPicture picture{8, 6, std::vector<std::uint8_t>(8 * 6 * 3, 0)};
        for (std::size_t i = 0; i < picture.rgb.size(); i += 3) picture.rgb[i] = red;
        e.service<CameraFrame>().submit(picture, 0);
    };
    submitPicture(200);
    graphics->cameraPacing = 3;
    e.step();
    ASSERT_EQ(graphics->lastDrawnFrame(), e.frameCount());

    enum class Event { Nothing, NewPicture, MouseDown, MouseUp, KeyDown, KeyUp, ScreenRead, PacingOff };
    const struct {
        Event event;
        bool drawn;
    } frames[] = {
        {Event::Nothing, false},   {Event::Nothing, false},  // the same picture: not drawn again
        {Event::Nothing, true},    {Event::Nothing, false},  // drawn once the pacing's frames have passed
        {Event::NewPicture, true}, {Event::Nothing, false},  //
        {Event::MouseDown, true},  {Event::Nothing, true},   // drawn while the button is held
        {Event::MouseUp, true},    {Event::Nothing, false},  //
        {Event::KeyDown, true},    {Event::KeyUp, false},    //
        {Event::ScreenRead, true}, {Event::Nothing, false},  // read after a drawn frame: the next one is drawn
        {Event::PacingOff, true},  {Event::PacingOff, true},
    };
    int index = 0;
    for (const auto& f : frames) {
        graphics->cameraPacing = f.event == Event::PacingOff ? 0 : 3;
        if (f.event == Event::NewPicture) submitPicture(90);
        if (f.event == Event::MouseDown) e.input().mouseDown(0, {10, 10});
        if (f.event == Event::MouseUp) e.input().mouseUp(0, {10, 10});
        if (f.event == Event::KeyDown) e.input().keyDown(KeyCode::Space);
        if (f.event == Event::KeyUp) e.input().keyUp(KeyCode::Space);
        if (f.event == Event::ScreenRead) {
            // The skipped frames left the last drawn picture: the new one.
            EXPECT_TRUE(near(pixel(width / 2, height / 2), {90, 0, 0}, 2)) << pixel(width / 2, height / 2);
        }
        e.step();
        EXPECT_EQ(graphics->lastDrawnFrame() == e.frameCount(), f.drawn) << "frame " << index;
        ++index;
    }
}

// Opaque models are drawn without blending; a see-through one after them still blends.
TEST_F(GraphicsTest, ASeeThroughModelShowsTheOpaqueOneBehindIt) {
    Camera* cam = nullptr;
    {
        Engine::BuildScope build(e);
        cam = &camera(Color::black());
        for (const auto& [name, z, colour] :
             {std::tuple{"Back", 5.f, Color::red()}, {"Front", 3.f, Color{0, 0, 1, 0.5f}}}) {
            GameObject& box = e.activeScene().createObject(name);
            box.transform().setLocalPosition({0, -0.5f, z});
            box.addComponent<MeshRenderer>().mesh = "NoSuchModel";
            box.getComponent<MeshRenderer>()->color = colour;
        }
    }
    e.step();
    const Vector3 centre = cam->worldToScreenPoint({0, 0, 3});
    const Rgb mixed = pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(mixed.r, 30) << mixed;
    EXPECT_GT(mixed.b, 30) << mixed;
    EXPECT_TRUE(near(pixel(1, 1), {0, 0, 0})) << pixel(1, 1);
}

TEST_F(GraphicsTest, CamerasDrawByDepthIntoTheirRectangles) {
    {
        Engine::BuildScope build(e);
        Camera& back = camera(Color::red(), "Back");
        // Depth 1 draws after depth 0, so this red ends up over the green in columns 0 to 31. The
        // camera is created first, so drawing in order of creation would leave green there
        // instead.
        back.depth = 1;
        Camera& front = camera(Color::green(), "Front");
        front.depth = 0;  // drawn first: covered where the later camera draws
        back.rect = {0, 0, 0.5f, 1};
    }
    e.step();
    EXPECT_TRUE(near(pixel(5, 20), {255, 0, 0})) << pixel(5, 20);
    EXPECT_TRUE(near(pixel(width - 5, 20), {0, 255, 0})) << pixel(width - 5, 20);
}

// A screen-space interface is drawn over the 3D view, whatever the camera's depth and however near
// the camera a model stands: the button's colour where it lies over the model.
TEST_F(GraphicsTest, AButtonOverAModelIsDrawnAboveIt) {
    Camera* front = nullptr;
    {
        Engine::BuildScope build(e);
        // A camera drawn late (as the AR scene's is): the interface still comes after it.
        front = &camera(Color::blue(), "Ar");
        front->depth = 5;
        GameObject& box = e.activeScene().createObject("Box");
        box.transform().setLocalPosition({0, 0, 1.5f});
        box.transform().setLocalScale({3, 3, 0.2f});
        box.addComponent<MeshRenderer>().mesh = "NoSuchModel";
        box.getComponent<MeshRenderer>()->color = Color::red();
        GameObject& button = area(canvas(), "Button", {0.25f, 0.25f}, {0.5f, 0.75f});
        button.addComponent<Image>().color = Color::green();
        button.addComponent<Button>();
    }
    e.step();
    const Vector3 centre = front->worldToScreenPoint({0, 0, 1.5f});
    EXPECT_GT(pixel(static_cast<int>(centre.x) + 4, static_cast<int>(centre.y)).r,
              100);  // the model, right of the button
    EXPECT_TRUE(near(pixel(width / 4 + 4, height / 2), {0, 255, 0})) << pixel(width / 4 + 4, height / 2);
    EXPECT_TRUE(near(pixel(width / 2 - 3, height / 2 + 2), {0, 255, 0})) << pixel(width / 2 - 3, height / 2 + 2);
}

TEST_F(GraphicsTest, ImagesDrawTheirColourAndFillCut) {
    struct Case {
        Image::FillMethod method;
        float fill;
        Vector2 filled, empty;  // fractions of the image's rectangle
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {Image::FillMethod::Vertical, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {Image::FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.25f}},
        {Image::FillMethod::Radial360, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
        {Image::FillMethod::Horizontal, 1.0f, {0.9f, 0.5f}, {-1, -1}},
    };
    Image* image = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& c = canvas();
        image = &area(c, "Bar", {0, 0}, {1, 1}).addComponent<Image>();
        image->color = {1, 1, 0, 1};
    }
    for (const Case& k : cases) {
        image->fillMethod = k.method;
        image->fillAmount = k.fill;
        e.step();
        const auto at = [&](Vector2 f) { return pixel(static_cast<int>(f.x * width), static_cast<int>(f.y * height)); };
        EXPECT_TRUE(near(at(k.filled), {255, 255, 0}))
            << static_cast<int>(k.method) << " " << k.fill << " " << at(k.filled);
        if (k.empty.x >= 0) {
            EXPECT_TRUE(near(at(k.empty), {0, 0, 0}))
                << static_cast<int>(k.method) << " " << k.fill << " " << at(k.empty);
        }
    }
}

TEST_F(GraphicsTest, SpritesKeepTheirAspectWhenAsked) {
    Image* image = nullptr;
    {
        Engine::BuildScope build(e);
        image = &area(canvas(), "Picture", {0, 0}, {1, 1}).addComponent<Image>();
        image->sprite = Sprite::create(plain(10, 10, Color::red()));
    }
    e.step();
    // By default the square sprite is stretched over the whole area, so even column 2 is red.
    EXPECT_TRUE(near(pixel(2, height / 2), {255, 0, 0}));
    image->preserveAspect = true;  // a square in a 64x48 screen: 8 px bars left and right
    e.step();
    EXPECT_TRUE(near(pixel(2, height / 2), {0, 0, 0})) << pixel(2, height / 2);
    EXPECT_TRUE(near(pixel(width / 2, height / 2), {255, 0, 0}));
}

TEST_F(GraphicsTest, AMaskClipsWhatIsBelowIt) {
    Mask* mask = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& window = area(canvas(), "Window", {0, 0}, {0.5f, 1});
        window.addComponent<Image>().color = {0, 0, 1, 1};
        mask = &window.addComponent<Mask>();
        // The image still defines the shape of the mask but is not itself drawn.
        mask->showMaskGraphic = false;
        // The child reaches over the whole screen; only the mask's half shows it.
        GameObject& content = window.createChild("Content");
        auto& rt = content.addComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        // Anchors are fractions of the parent, which is half the screen wide, so 2 reaches the
        // right edge of the screen.
        rt.anchorMax = {2, 1};
        rt.sizeDelta = {0, 0};
        content.addComponent<Image>().color = Color::red();
        // After the masked subtree the stencil is clean again: a sibling draws everywhere.
        area(*e.findObject("Canvas"), "After", {0.9f, 0}, {1, 1}).addComponent<Image>().color = Color::green();
    }
    e.step();
    EXPECT_TRUE(near(pixel(10, 20), {255, 0, 0})) << pixel(10, 20);
    // The content extends to this column, but the mask ends at 32, so the background shows.
    EXPECT_TRUE(near(pixel(45, 20), {0, 0, 0})) << pixel(45, 20);
    // The sibling starts at 0.9 * 64 = 57.6, outside the mask; it would be missing if the mask
    // still applied to what is drawn later.
    EXPECT_TRUE(near(pixel(62, 20), {0, 255, 0})) << pixel(62, 20);

    // Without the mask the same content is no longer cut off at the middle.
    mask->setEnabled(false);
    e.step();
    EXPECT_TRUE(near(pixel(45, 20), {255, 0, 0}));
}

TEST_F(GraphicsTest, CanvasesDrawInSortOrderAndGroupsFade) {
    {
        Engine::BuildScope build(e);
        // The canvas with the higher order is created first, so the red half stays visible only if
        // sorting decides and not the order of creation.
        area(canvas("Top", 5), "Red", {0, 0}, {0.5f, 1}).addComponent<Image>().color = Color::red();
        area(canvas("Bottom", 1), "Green", {0, 0}, {1, 1}).addComponent<Image>().color = Color::green();
        GameObject& faded = canvas("Faded", 9);
        faded.addComponent<CanvasGroup>().alpha = 0.5f;
        area(faded, "White", {0.75f, 0}, {1, 1}).addComponent<Image>().color = Color::white();
    }
    e.step();
    EXPECT_TRUE(near(pixel(10, 20), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(40, 20), {0, 255, 0}));
    // White at half strength over green: red and blue become 0.5 * 255, about 128, and green stays
    // at 255.
    EXPECT_TRUE(near(pixel(60, 20), {128, 255, 128})) << pixel(60, 20);
}

TEST_F(GraphicsTest, StereoHalvesShowTheCamerasRenderTexture) {
    // Exactly as large as one half of the screen, so each eye shows it pixel for pixel.
    auto eyes = std::make_shared<RenderTexture>(RenderTexture{32, 48, "Eyes"});
    {
        Engine::BuildScope build(e);
        Camera& c = camera({1, 0, 1, 1});
        // The camera now draws into the texture, so its picture reaches the screen only through
        // the two images below.
        c.targetTexture = eyes;
        GameObject& ui = canvas();
        area(ui, "LeftEye", {0, 0}, {0.5f, 1}).addComponent<RawImage>().renderTexture = eyes;
        area(ui, "RightEye", {0.5f, 0}, {1, 1}).addComponent<RawImage>().renderTexture = eyes;
        GameObject& box = e.activeScene().createObject("Box");
        box.transform().setLocalPosition({0, -0.5f, 3});
        box.addComponent<MeshRenderer>().mesh = "Box";
    }
    e.step();
    for (int x : {16, 48}) {
        // Columns 2 and 34 are near the left edge of each half, where only the camera's magenta
        // background is seen.
        EXPECT_TRUE(near(pixel(x - 14, 4), {255, 0, 255})) << x << pixel(x - 14, 4);
        const Rgb centre = pixel(x, 24);
        // Magenta has no green, so a strong green value can only come from the box.
        EXPECT_GT(centre.g, 100) << x << centre;  // the white box, lit
    }
    const std::shared_ptr<Texture> read = graphics->readPixels(*eyes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 32);
    EXPECT_TRUE(near(rgbOf(read->pixel(1, 1)), {255, 0, 255}));
    // A render texture that nothing was ever drawn into has no pixels to read, and the result is
    // null.
    EXPECT_FALSE(graphics->readPixels(RenderTexture{8, 8, "NeverDrawn"}));
}

TEST_F(GraphicsTest, GuiDrawsTexturesFromTheTopLeft) {
    struct Drawer : Component {
        std::shared_ptr<Texture> picture;
        void onGUI() override {
            auto& gui = engine().service<Gui>();
            // The rectangle's y runs downwards from the top of the screen, so it covers rows 40 to
            // 47 when counted from the bottom as pixel() does.
            gui.drawTexture({0, 0, 16, 8}, picture);
        }
    };
    {
        Engine::BuildScope build(e);
        e.activeScene().createObject("Gui").addComponent<Drawer>().picture = plain(2, 2, Color::red());
    }
    e.step();
    EXPECT_TRUE(near(pixel(4, height - 3), {255, 0, 0})) << pixel(4, height - 3);
    // Row 3 from the bottom would be red if the rectangle were placed from the bottom left.
    EXPECT_TRUE(near(pixel(4, 3), {0, 0, 0}));
}

TEST_F(GraphicsTest, OversizedTexturesAreRefusedWithAnError) {
    {
        Engine::BuildScope build(e);
        auto& raw = area(canvas(), "Huge", {0, 0}, {1, 1}).addComponent<RawImage>();
        // One pixel too wide is enough to be refused, even at a height of 1.
        raw.texture = std::make_shared<Texture>(Graphics::maxTextureSize + 1, 1, "huge");
    }
    // Two frames, because the image is met again in each one; the error must still appear in the
    // log just once.
    e.runFrames(2);
    int errors = 0;
    for (const auto& line : e.log().lines())
        if (line.text.find("'huge'") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(near(pixel(10, 10), {0, 0, 0}));
}

TEST_F(GraphicsTest, ARecordingTakesWhatItsCameraDrewButAScreenPictureTheInterfaceToo) {
    testing_support::MediaTestFolder dir;
    Camera* cam = nullptr;
    Camera* later = nullptr;
    {
        Engine::BuildScope build(e);
        cam = &camera(Color::blue());
        // A second camera drawing after it, over the right quarter of the screen.
        later = &camera(Color::green(), "Later");
        later->depth = 1;
        later->rect = Rect{0.75f, 0, 0.25f, 1};
        area(canvas(), "Red", {0, 0}, {0.5f, 1}).addComponent<Image>().color = Color::red();
    }
    e.step();
    MediaRecorder recorder(e, VideoSettings{.width = 64, .height = 48}, dir.path / "drawn.mp4");
    MediaRecorder whole(e, VideoSettings{.width = 64, .height = 48}, dir.path / "screen.mp4");
    std::string error;
    ASSERT_TRUE(recorder.start(&error)) << error;
    ASSERT_TRUE(whole.start(&error)) << error;
    recorder.attachCamera(*cam);
    whole.attachScreen();
    for (int i = 0; i < 4; ++i) {
        e.step();
        recorder.captureFrame();
        whole.captureFrame();
    }
    // The screen itself still shows everything.
    const Texture screen = screenPicture(e);
    EXPECT_TRUE(near(rgbOf(screen.pixel(10, 24)), {255, 0, 0})) << rgbOf(screen.pixel(10, 24));
    EXPECT_TRUE(near(rgbOf(screen.pixel(60, 24)), {0, 255, 0})) << rgbOf(screen.pixel(60, 24));
    // A camera nobody keeps has no picture of its own.
    EXPECT_EQ(graphics->cameraPicture(*later), nullptr);

    recorder.finishWriting();
    whole.finishWriting();
    recorder.waitUntilWritten();
    whole.waitUntilWritten();
    ASSERT_FALSE(recorder.writtenFile().empty());
    ASSERT_FALSE(whole.writtenFile().empty());
    int w = 0, h = 0;
    auto first = decodeFirstFrame(recorder.writtenFile(), &w, &h);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(w * h * 4));
    const auto at = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y * w + x) * 4;
        return rgbOf(static_cast<std::uint32_t>(first[i]) << 24 | static_cast<std::uint32_t>(first[i + 1]) << 16 |
                     static_cast<std::uint32_t>(first[i + 2]) << 8);
    };
    for (int x : {10, 40, 60}) EXPECT_TRUE(near(at(x, 24), {0, 0, 255}, 40)) << x << ": " << at(x, 24);
    // A recording of the screen has all of it.
    first = decodeFirstFrame(whole.writtenFile(), &w, &h);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(w * h * 4));
    EXPECT_TRUE(near(at(10, 24), {255, 0, 0}, 40)) << at(10, 24);
    EXPECT_TRUE(near(at(40, 24), {0, 0, 255}, 40)) << at(40, 24);
    EXPECT_TRUE(near(at(60, 24), {0, 255, 0}, 40)) << at(60, 24);
    // Once the recorder lets go, the copy is no longer made.
    recorder.endCamera();
    e.step();
    EXPECT_EQ(graphics->cameraPicture(*cam), nullptr);
}

}  // namespace
}  // namespace engine::testing

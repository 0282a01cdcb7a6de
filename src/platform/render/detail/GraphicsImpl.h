#pragma once
// What the stages of Graphics share: the draw lists built each frame, the OpenGL objects and the
// frame's state, in one Impl whose member functions live in the file of their stage:
//   Graphics.cpp       set-up, the objects every stage uses (textures, targets, the screen), the
//                      frame (building the lists, then drawing them in order) and the public calls
//   MeshPass.cpp       models and sprites: collected from the scenes, drawn for each camera
//   InterfacePass.cpp  canvases, immediate-mode calls and placeholder labels as batches of quads,
//                      and drawing those batches into a target
//   CameraFeed.cpp     the camera's picture behind a view
//   ReadBack.cpp       the screen, render textures and kept camera pictures read back
// The shaders are the files in shaders/, embedded by the build (detail/Shaders.h).

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Models.h"
#include "platform/render/TextAtlas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"

namespace engine {

class Animator;
class Canvas;

// Below this alpha the shaders discard a fragment: a quad that faint draws nothing.
inline constexpr float invisibleAlpha = 0.004f;

struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

// Plain-colour quads are drawn without a texture, the opaque ones also without blending.
enum class Source { Texture, RenderTexture, Atlas, Solid, OpaqueSolid };
enum class StencilOp { Test, Push, Pop };

struct UiBatch {
    Source source = Source::Atlas;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    int first = 0, count = 0;  // vertices
    int stencilRef = 0;
    StencilOp stencil = StencilOp::Test;
    bool colorWrite = true;
};

// A run of UI batches drawn into one target.
struct UiPass {
    int firstBatch = 0, lastBatch = 0;
};

static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "palettes are handed to OpenGL as plain floats");

struct SceneItem {
    Matrix4x4 model;
    Matrix4x4 normal;
    Color color;
    int mesh = -1;  // index of meshes; -1: a sprite quad
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};
    const std::string* label = nullptr;  // a placeholder's mesh name
    int paletteFirst = -1;               // a posed model's joint matrices in `palettes`
    bool mirrored = false;               // the object's matrix turns its faces round (a negative scale)
};

struct CameraItem {
    const Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;
    int targetWidth = 0, targetHeight = 0;
    Rect viewport;
    Matrix4x4 viewProjection;
    // A model's front faces, counter-clockwise in its own axes, are clockwise on this camera's
    // target (as for every camera here: view space flips z).
    bool turnsFaces = true;
    Color clear;
    bool showFeed = false;  // the camera's picture behind the view, cut to `feedUv` (from its top-left)
    Rect feedUv;
    UiPass labels;
};

struct GpuMesh {
    std::string name;
    MeshData data;
    bool placeholder = false;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    GLsizei frontOnlyCount = 0;  // the first indices: triangles drawn only from their front
    bool opaque = true;          // every vertex colour has full alpha
};

struct TextureEntry {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
};

struct TargetEntry {
    std::weak_ptr<RenderTexture> owner;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct LabelQuads {
    std::string text, font;
    int pixelSize = 0, minPixelSize = 0;
    float width = 0, height = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    std::uint64_t generation = 0;
    std::int64_t usedFrame = 0;
    std::vector<GlyphQuad> quads;
};

// A stable sort that never allocates (std::stable_sort may): the lists are short.
template <class T, class Less>
void insertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

struct Graphics::Impl {
    Engine& engine;
    const Graphics& settings;
    std::unique_ptr<GlContext> context;

    // Draw lists, kept between frames so their storage is reused.
    std::vector<CameraItem> cameras;
    std::vector<SceneItem> items;
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    UiPass overlay;
    std::vector<GlyphQuad> glyphScratch;
    std::vector<const GuiDraw*> guiOrder;
    std::vector<Matrix4x4> palettes, poseNodes, pose;
    RichText plainText;  // a rich-text label without its markup (its storage reused)
    std::vector<std::pair<int, const Canvas*>> canvases;
    FrameStats stats;

    // Resources.
    std::deque<GpuMesh> meshes;  // stable addresses: draw items point at names
    std::unordered_map<std::string, int> meshByName;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::unordered_map<const RenderTexture*, TargetEntry> targets;
    std::unordered_set<const Texture*> refused;
    std::unordered_map<const void*, LabelQuads> layouts;
    std::unique_ptr<TextAtlas> atlas;
    std::uint64_t atlasUploaded = 0;

    GLuint meshProgram = 0, meshOpaqueProgram = 0, uiProgram = 0, uiSolidProgram = 0;
    GLint uiTargetSize = -1, uiCoverage = -1, uiMask = -1, uiSolidTargetSize = -1;
    GLuint white = 0, atlasTexture = 0;
    // The camera's picture converted for drawing (cameraRgba, cameraWidth x cameraHeight, from
    // CameraFrame's cameraSequence), and as a texture (cameraTexture, from textureSequence).
    GLuint cameraTexture = 0, cameraFramebuffer = 0;
    int cameraWidth = 0, cameraHeight = 0, textureWidth = 0, textureHeight = 0;
    std::uint64_t cameraSequence = 0, textureSequence = 0;
    bool cameraConverted = false;
    std::vector<std::uint8_t> cameraRgba;  // storage reused
    // The part of the picture a view shows, scaled to the view on the CPU once per picture
    // (scaledSequence) and part and size (scaledKey: x, y, width, height, view width, height).
    std::vector<std::uint8_t> scaledRgba;
    std::array<int, 6> scaledKey{};
    std::uint64_t scaledSequence = 0;
    GLuint uiVao = 0, uiVbo = 0;
    std::size_t uiVboSize = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint screenFramebuffer = 0, screenColor = 0, screenDepth = 0;
    int screenWidth = 0, screenHeight = 0;
    // The screen is the window's own framebuffer when the window is the screen's size and has
    // depth and stencil: no copy onto it, and its picture is shown at the start of the next
    // frame's drawing (the swap would discard it, and the picture is read until then). Else an
    // own framebuffer, copied onto the window (when there is one) and shown at the frame's end.
    bool screenOwned = false, screenOnWindow = false;
    int windowDepthAndStencil = -1;  // whether the window's framebuffer has both; -1 not asked yet
    bool presentPending = false;
    Texture screenPixels{0, 0, "Screen"};
    // Copies of the screen right after a kept camera has drawn.
    struct KeptPicture {
        Ref<const Camera> camera;
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::int64_t drawnFrame = -1, readFrame = -1;
        Texture pixels{0, 0, "CameraPicture"};
        std::shared_ptr<Texture> targetPixels;
    };
    std::vector<KeptPicture> kept;
    std::int64_t screenReadFrame = -1;
    std::int64_t drawnFrame = -1;
    bool sceneSwitched = false;  // the last frame's draw lists are another scene's

    Impl(Engine& owner, const Graphics& chosen) : engine(owner), settings(chosen) {}
    ~Impl();

    // ---- set-up and shared objects (Graphics.cpp) -----------------------------------------------
    bool setUp(std::string* error);
    static GLuint newTexture(int width, int height, GLint internal, GLenum format, const void* pixels);
    static void makeFramebuffer(int w, int h, GLuint& framebuffer, GLuint& color, GLuint& depth);
    static void releaseFramebuffer(GLuint& framebuffer, GLuint& color, GLuint& depth);
    static void releaseTarget(TargetEntry& t);
    template <class F>
    void forEachRoot(F&& visit) {
        Scene* scenes[] = {&engine.activeScene(), &engine.persistentScene()};
        for (Scene* scene : scenes)
            for (std::size_t i = 0; i < scene->rootCount(); ++i) visit(scene->root(i));
    }
    void collectCameras(GameObject& object);
    void build();
    GLuint textureId(const std::shared_ptr<Texture>& texture);
    TargetEntry& target(const std::shared_ptr<RenderTexture>& texture);
    bool windowFits(int w, int h);
    void ensureScreen();
    void submit();

    // ---- the mesh pass (MeshPass.cpp) -----------------------------------------------------------
    void setUpMeshPass();
    static void release(GpuMesh& m);
    static void meshAttributes();
    int meshSlot(const std::string& name);
    void posePalette(const ModelRig& rig, const Animator* animator);
    void collectRenderers(GameObject& object);
    GLuint gpuMesh(GpuMesh& m);
    // Where a mesh program keeps its uniforms.
    struct MeshUniforms {
        GLuint program = 0;
        GLint mvp = -1, normal = -1, uvRect = -1, color = -1, lit = -1, posed = -1, palette = -1;
    };
    static MeshUniforms meshUniforms(GLuint program);
    void drawScene(const CameraItem& camera);

    // ---- the interface pass (InterfacePass.cpp) -------------------------------------------------
    void setUpInterfacePass();
    TextAtlas& textAtlas();
    void collectCanvases(GameObject& object);
    UiBatch& batchFor(Source source, const std::shared_ptr<Texture>* texture,
                      const std::shared_ptr<RenderTexture>* target, int stencilRef, StencilOp stencil, bool colorWrite);
    static Source solidSource(const Color& c, StencilOp op);
    Rect solidUv();
    void quad(UiBatch& batch, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Color& c);
    void triangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void picture(UiBatch& batch, Rect r, Rect uv, const Color& c, float fill, Image::FillMethod method);
    void text(const void* key, std::int64_t frame, const std::string& value, const std::string& font,
              const TextBox& box, Rect r, TextAnchor anchor, const Color& c, int stencilRef);
    void collectUi(GameObject& object, const RectFrame& frameHere, float alpha, int stencil, std::int64_t frame);
    void collectPlaceholderLabels(CameraItem& item, std::int64_t frame);
    void collectOverlay(std::int64_t frame);
    void uploadInterface();
    void drawUi(const UiPass& pass, int targetWidth, int targetHeight);

    // ---- the camera's picture (CameraFeed.cpp) --------------------------------------------------
    static Rect feedUv(const Rect& view, int pictureWidth, int pictureHeight);
    bool cameraPicture();
    GLuint cameraPictureId();
    static void copyIntoTarget(GLuint color, const std::uint8_t* pixels, int rowLength, int sx, int sy, int dx, int dy,
                               int width, int height);
    void drawFeed(const CameraItem& c, const GLint scissor[4], GLuint color);
    bool mayWaitForCamera();

    // ---- read-back (ReadBack.cpp) ---------------------------------------------------------------
    static void releaseKept(KeptPicture& k);
    KeptPicture* keptFor(const Camera& camera);
    void keepScreenAfter(const Camera& camera);
    void readFramebuffer(GLuint framebuffer, Texture& into);
};

}  // namespace engine

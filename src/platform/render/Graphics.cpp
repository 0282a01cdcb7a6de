#include "platform/render/Graphics.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/CameraFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Models.h"
#include "platform/render/PixelConversion.h"
#include "platform/render/TextAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"

namespace engine {

namespace {

constexpr const char* meshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uUvRect;
uniform int uPosed;
uniform mat4 uPalette[PALETTE_SIZE];
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uPosed == 1) {
        mat4 skin = aWeights.x * uPalette[int(aJoints.x)] + aWeights.y * uPalette[int(aJoints.y)] +
                    aWeights.z * uPalette[int(aJoints.z)] + aWeights.w * uPalette[int(aJoints.w)];
        position = skin * position;
        normal = mat3(skin) * normal;
    }
    gl_Position = uMvp * position;
    vNormal = uNormal * normal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vColor = aColor;
}
)";

constexpr const char* meshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#ifdef OPAQUE
    vec4 c = uColor * vColor;  // an opaque model: nothing to sample (white) or discard
#else
    vec4 c = uColor * vColor * texture(uTexture, vUv);
    if (c.a < 0.004) discard;
#endif
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = c;
}
)";

constexpr const char* uiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* uiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
uniform int uMask;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    if (uMask == 1) {
        if (t.a < 0.004) discard;
    } else if (vColor.a * t.a < 0.004) {
        discard;
    }
    fragColor = vColor * t;
}
)";

// Plain colour: no texture to sample, which is most of a software renderer's cost per pixel.
// Quads too faint to show are left out when the draw lists are built.
constexpr const char* uiSolidFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Below this alpha the shaders discard a fragment: a quad that faint draws nothing.
constexpr float invisibleAlpha = 0.004f;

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

struct TextLayout {
    std::string text, font;
    int pixelSize = 0;
    float width = 0, height = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    std::uint64_t generation = 0;
    std::int64_t usedFrame = 0;
    std::vector<GlyphQuad> quads;
};

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
    }
    return shader;
}

GLuint program(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) error = "a shader program does not link";
    return p;
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A stable sort that never allocates (std::stable_sort may): the lists are short.
template <class T, class Less>
void insertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

}  // namespace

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
    std::unordered_map<const void*, TextLayout> layouts;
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

    Impl(Engine& owner, const Graphics& config) : engine(owner), settings(config) {}

    ~Impl() {
        if (!context) return;
        context->makeCurrent();
        for (GpuMesh& m : meshes) release(m);
        for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [key, t] : targets) releaseTarget(t);
        for (KeptPicture& k : kept) releaseKept(k);
        GLuint ids[] = {white, atlasTexture, cameraTexture};
        glDeleteTextures(3, ids);
        if (screenOwned) releaseFramebuffer(screenFramebuffer, screenColor, screenDepth);
        glDeleteFramebuffers(1, &cameraFramebuffer);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteVertexArrays(1, &spriteVao);
        for (GLuint p : {meshProgram, meshOpaqueProgram, uiProgram, uiSolidProgram}) glDeleteProgram(p);
    }

    static void release(GpuMesh& m) {
        if (!m.vao) return;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m.vao = m.vbo = m.ebo = 0;
    }
    static void releaseFramebuffer(GLuint& framebuffer, GLuint& color, GLuint& depth) {
        if (!framebuffer) return;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
    }
    static void releaseKept(KeptPicture& k) { releaseFramebuffer(k.framebuffer, k.color, k.depth); }
    KeptPicture* keptFor(const Camera& camera) {
        for (KeptPicture& k : kept)
            if (k.camera.get() == &camera) return &k;
        return nullptr;
    }
    // After a kept camera drew onto the screen: a copy of the screen as it stands.
    void keepScreenAfter(const Camera& camera) {
        KeptPicture* k = keptFor(camera);
        if (!k) return;
        if (!k->framebuffer || k->width != screenWidth || k->height != screenHeight) {
            releaseKept(*k);
            makeFramebuffer(screenWidth, screenHeight, k->framebuffer, k->color, k->depth);
            k->width = screenWidth;
            k->height = screenHeight;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, k->framebuffer);
        glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
        k->drawnFrame = engine.frameCount();
    }
    static void releaseTarget(TargetEntry& t) { releaseFramebuffer(t.framebuffer, t.color, t.depth); }

    // ---- set-up ---------------------------------------------------------------------------------

    bool setUp(std::string* error) {
        if (epoxy_gl_version() < 33) {
            if (error) *error = "OpenGL 3.3 is not available (" + context->description() + ")";
            return false;
        }
        std::string problem;
        std::string meshVertex = meshVertexShader;
        meshVertex.replace(meshVertex.find("PALETTE_SIZE"), 12, std::to_string(maxPaletteSize));
        meshProgram = program(meshVertex.c_str(), meshFragmentShader, problem);
        // Opaque models are drawn without blending by a variant that neither samples nor discards.
        std::string meshOpaque = meshFragmentShader;
        meshOpaque.insert(meshOpaque.find('\n') + 1, "#define OPAQUE\n");
        meshOpaqueProgram = program(meshVertex.c_str(), meshOpaque.c_str(), problem);
        uiProgram = program(uiVertexShader, uiFragmentShader, problem);
        uiSolidProgram = program(uiVertexShader, uiSolidFragmentShader, problem);
        if (!problem.empty()) {
            if (error) *error = "shaders: " + problem;
            return false;
        }
        glUseProgram(uiProgram);
        glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
        uiTargetSize = glGetUniformLocation(uiProgram, "uTargetSize");
        uiCoverage = glGetUniformLocation(uiProgram, "uCoverage");
        uiMask = glGetUniformLocation(uiProgram, "uMask");
        uiSolidTargetSize = glGetUniformLocation(uiSolidProgram, "uTargetSize");
        const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
        white = newTexture(1, 1, GL_RGBA8, GL_RGBA, whitePixel);
        glGenTextures(1, &atlasTexture);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));

        // The sprite quad: a unit square around the origin, facing -z (towards a camera at -z).
        MeshVertex quad[6] = {};
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 6; ++i) {
            quad[i] = MeshVertex{{corners[i][0] - .5f, corners[i][1] - .5f, 0},
                                 {0, 0, -1},
                                 {corners[i][0], corners[i][1]},
                                 {1, 1, 1, 1},
                                 {0, 0, 0, 0},
                                 {0, 0, 0, 0}};
        }
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        meshAttributes();
        glBindVertexArray(0);
        return true;
    }

    static void meshAttributes() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, joints)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, weights)));
    }

    static GLuint newTexture(int width, int height, GLint internal, GLenum format, const void* pixels) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }

    TextAtlas& textAtlas() {
        if (!atlas) atlas = std::make_unique<TextAtlas>(engine.service<Fonts>());
        return *atlas;
    }

    // ---- building the draw lists -------------------------------------------------------------

    // The mesh slot of a name: its model file, else the placeholder (one warning per name).
    int meshSlot(const std::string& name) {
        if (auto it = meshByName.find(name); it != meshByName.end()) return it->second;
        GpuMesh mesh;
        mesh.name = name;
        const std::string root = engine.service<Resources>().root().string();
        const std::filesystem::path file = std::filesystem::path(root) / "models" / (name + ".glb");
        std::string error;
        std::optional<MeshData> data;
        std::error_code ec;
        if (!root.empty() && std::filesystem::is_regular_file(file, ec)) {
            data = loadModel(file, settings.vertexBudget, &error);
            if (!data)
                engine.log().error("Model '" + name + "' cannot be drawn: " + error + "; a placeholder is shown");
        } else {
            engine.log().warning("No model file for '" + name + "'; a placeholder is shown");
        }
        mesh.placeholder = !data;
        mesh.data = data ? std::move(*data) : placeholderBox();
        mesh.opaque = std::all_of(mesh.data.vertices.begin(), mesh.data.vertices.end(),
                                  [](const MeshVertex& v) { return v.color[3] >= 1; });
        meshes.push_back(std::move(mesh));
        const int slot = static_cast<int>(meshes.size()) - 1;
        meshByName.emplace(name, slot);
        return slot;
    }
    // Appends the rig's palette, posed by the clip named after the animator's current state (the
    // rest pose without an animator or such a clip). One pass of the state plays the clip once.
    void posePalette(const ModelRig& rig, const Animator* animator) {
        const AnimationClip* clip = nullptr;
        float time = 0;
        if (animator && animator->enabled()) {
            const Animator::Playback playing = animator->playback();
            clip = rig.clipFor(playing.stateHash);
            if (clip) {
                const float passes = std::max(0.f, playing.normalizedTime);
                time = clip->duration * (playing.loop ? passes - std::floor(passes) : std::min(passes, 1.f));
            }
        }
        poseRig(rig, clip, time, poseNodes, pose);
        palettes.insert(palettes.end(), pose.begin(), pose.end());
    }

    void collectRenderers(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (const Renderer* r = object.getComponent<Renderer>(); r && r->enabled()) {
            SceneItem item;
            const Matrix4x4 world = object.transform().localToWorldMatrix();
            item.color = r->color;
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(r)) {
                item.mesh = meshSlot(mesh->mesh);
            } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
                item.mesh = meshSlot(skinned->mesh);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(r);
                       sprite && sprite->sprite && sprite->sprite->texture()) {
                const Sprite& s = *sprite->sprite;
                const float tw = static_cast<float>(s.texture()->width()),
                            th = static_cast<float>(s.texture()->height());
                item.texture = s.texture();
                item.uv = {static_cast<float>(s.x()) / tw, static_cast<float>(s.y()) / th,
                           static_cast<float>(s.width()) / tw, static_cast<float>(s.height()) / th};
                if (sprite->flipX) item.uv.x += item.uv.width, item.uv.width = -item.uv.width;
                if (sprite->flipY) item.uv.y += item.uv.height, item.uv.height = -item.uv.height;
                // 100 texture pixels to a world unit; the pivot sits on the object's position.
                const float w = static_cast<float>(s.width()) / 100.f, h = static_cast<float>(s.height()) / 100.f;
                Matrix4x4 size = Matrix4x4::trs({(.5f - s.pivotX()) * w, (.5f - s.pivotY()) * h, 0},
                                                Quaternion::identity(), {w, h, 1});
                item.model = world * size;
                item.normal = Matrix4x4::identity();
                items.push_back(std::move(item));
            }
            if (item.mesh >= 0) {
                item.model = world;
                item.mirrored = world.determinant() < 0;
                item.normal = world.inverse().transpose();
                if (const ModelRig& rig = meshes[static_cast<std::size_t>(item.mesh)].data.rig; rig.posed()) {
                    item.paletteFirst = static_cast<int>(palettes.size());
                    posePalette(rig, object.getComponent<Animator>());
                }
                if (meshes[static_cast<std::size_t>(item.mesh)].placeholder)
                    item.label = &meshes[static_cast<std::size_t>(item.mesh)].name;
                items.push_back(std::move(item));
            }
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) collectRenderers(object.child(i));
    }

    template <class F>
    void forEachRoot(F&& visit) {
        Scene* scenes[] = {&engine.activeScene(), &engine.persistentScene()};
        for (Scene* scene : scenes)
            for (std::size_t i = 0; i < scene->rootCount(); ++i) visit(scene->root(i));
    }

    void collectCameras(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (const Camera* c = object.getComponent<Camera>(); c && c->enabled()) {
            CameraItem item;
            item.camera = c;
            cameras.push_back(std::move(item));
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) collectCameras(object.child(i));
    }

    void collectCanvases(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* c = object.getComponent<Canvas>(); c && c->enabled()) {
            canvases.emplace_back(c->sortingOrder, c);
            return;  // nested canvases are part of this one
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) collectCanvases(object.child(i));
    }

    UiBatch& batchFor(Source source, const std::shared_ptr<Texture>* texture,
                      const std::shared_ptr<RenderTexture>* target, int stencilRef, StencilOp stencil,
                      bool colorWrite) {
        if (!batches.empty()) {
            UiBatch& last = batches.back();
            const bool sameTexture = source == Source::Texture ? last.texture == *texture
                : source == Source::RenderTexture              ? last.renderTexture == *target
                                                               : true;
            if (last.source == source && sameTexture && last.stencilRef == stencilRef &&
                last.stencil == StencilOp::Test && stencil == StencilOp::Test && last.colorWrite == colorWrite &&
                last.first + last.count == static_cast<int>(vertices.size()))
                return last;
        }
        UiBatch b;
        b.source = source;
        if (texture) b.texture = *texture;
        if (target) b.renderTexture = *target;
        b.first = static_cast<int>(vertices.size());
        b.stencilRef = stencilRef;
        b.stencil = stencil;
        b.colorWrite = colorWrite;
        batches.push_back(std::move(b));
        return batches.back();
    }

    // A plain colour drawn over what is there, or (opaque, outside masks) in its place.
    static Source solidSource(const Color& c, StencilOp op) {
        return c.a >= 1 && op == StencilOp::Test ? Source::OpaqueSolid : Source::Solid;
    }

    Rect solidUv() {
        const float s = textAtlas().solidPoint();
        return {s, s, 0, 0};
    }

    void quad(UiBatch& batch, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Color& c) {
        const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
        const UiVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
        for (const UiVertex& v : {a, b, d, a, d, e}) vertices.push_back(v);
        batch.count += 6;
        ++stats.uiQuads;
    }
    void triangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        batch.count += 3;
    }

    // A picture in a rectangle: the sprite's part of its texture (or plain colour), optionally
    // cut by a fill.
    void picture(UiBatch& batch, Rect r, Rect uv, const Color& c, float fill, Image::FillMethod method) {
        fill = clamp01(fill);
        if (fill >= 1) {
            quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), c);
            return;
        }
        if (fill <= 0) return;
        switch (method) {
            case Image::FillMethod::Horizontal:
                quad(batch, r.x, r.y, r.x + r.width * fill, r.yMax(), uv.x, uv.y, uv.x + uv.width * fill, uv.yMax(), c);
                return;
            case Image::FillMethod::Vertical:
                quad(batch, r.x, r.y, r.xMax(), r.y + r.height * fill, uv.x, uv.y, uv.xMax(), uv.y + uv.height * fill,
                     c);
                return;
            case Image::FillMethod::Radial360: {
                // Clockwise from the top, as a fan of thin triangles round the centre.
                const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64)));
                auto at = [&](float angle) {
                    // The point on the rectangle's edge in the direction of the angle (0 = up).
                    const float dx = std::sin(angle), dy = std::cos(angle);
                    const float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                    const float fx = 0.5f + dx * s, fy = 0.5f + dy * s;
                    return UiVertex{r.x + r.width * fx,
                                    r.y + r.height * fy,
                                    uv.x + uv.width * fx,
                                    uv.y + uv.height * fy,
                                    c.r,
                                    c.g,
                                    c.b,
                                    c.a};
                };
                const UiVertex centre{r.x + r.width / 2,
                                      r.y + r.height / 2,
                                      uv.x + uv.width / 2,
                                      uv.y + uv.height / 2,
                                      c.r,
                                      c.g,
                                      c.b,
                                      c.a};
                const float total = fill * 2 * 3.14159265f;
                for (int i = 0; i < steps; ++i)
                    triangle(batch, centre, at(total * static_cast<float>(i + 1) / static_cast<float>(steps)),
                             at(total * static_cast<float>(i) / static_cast<float>(steps)));
                ++stats.uiQuads;
                return;
            }
        }
    }

    // The quads of a laid-out text, cached per label while its text and box stay the same.
    void text(const void* key, std::int64_t frame, const std::string& value, const std::string& font, int pixelSize,
              Rect r, TextAnchor anchor, const Color& c, int stencilRef) {
        if (value.empty() || pixelSize <= 0 || c.a < invisibleAlpha) return;
        TextAtlas& a = textAtlas();
        TextLayout& layout = layouts[key];
        if (layout.quads.empty() || layout.text != value || layout.font != font || layout.pixelSize != pixelSize ||
            layout.width != r.width || layout.height != r.height || layout.anchor != anchor ||
            layout.generation != a.generation()) {
            layout.text = value;
            layout.font = font;
            layout.pixelSize = pixelSize;
            layout.width = r.width;
            layout.height = r.height;
            layout.anchor = anchor;
            layout.quads.clear();
            a.layout(value, font, pixelSize, r.width, r.height, anchor, layout.quads);
            layout.generation = a.generation();
        }
        layout.usedFrame = frame;
        if (layout.quads.empty()) return;
        UiBatch& batch = batchFor(Source::Atlas, nullptr, nullptr, stencilRef, StencilOp::Test, true);
        for (const GlyphQuad& g : layout.quads) {
            // A word longer than the box is cut at its sides, like the rest of what overflows it.
            float x0 = g.x0, x1 = g.x1, u0 = g.u0, u1 = g.u1;
            if (r.width > 0 && (x0 < 0 || x1 > r.width) && x1 > x0) {
                const float du = (g.u1 - g.u0) / (g.x1 - g.x0);
                x0 = std::max(x0, 0.f), x1 = std::min(x1, r.width);
                if (x1 <= x0) continue;
                u0 = g.u0 + (x0 - g.x0) * du, u1 = g.u0 + (x1 - g.x0) * du;
            }
            quad(batch, r.x + x0, r.y + g.y0, r.x + x1, r.y + g.y1, u0, g.v0, u1, g.v1, c);
        }
    }

    // One object of a canvas and what is below it.
    // `frameHere` is the object's own frame.
    void collectUi(GameObject& object, const RectFrame& frameHere, float alpha, int stencil, std::int64_t frame) {
        if (!object.activeInHierarchy()) return;
        for (std::size_t i = 0; i < object.componentCount(); ++i)
            if (const auto* group = dynamic_cast<const CanvasGroup*>(&object.component(i)); group && group->enabled())
                alpha *= group->alpha;
        const Rect r = frameHere.toScreen(frameHere.rect);
        const Mask* mask = object.getComponent<Mask>();
        if (mask && !mask->enabled()) mask = nullptr;

        // The object's own picture; a mask draws it while marking the stencil.
        const StencilOp op = mask ? StencilOp::Push : StencilOp::Test;
        const bool colorWrite = !mask || mask->showMaskGraphic;
        const int firstVertex = static_cast<int>(vertices.size());
        const std::size_t firstBatch = batches.size();
        bool drewMask = false;
        if (const Image* image = object.getComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            c.a *= alpha;
            Rect area = r;
            Rect uv = solidUv();
            const std::shared_ptr<Texture>* texture = nullptr;
            if (image->sprite && image->sprite->texture()) {
                const Sprite& s = *image->sprite;
                const float tw = static_cast<float>(s.texture()->width()),
                            th = static_cast<float>(s.texture()->height());
                uv = {static_cast<float>(s.x()) / tw, static_cast<float>(s.y()) / th,
                      static_cast<float>(s.width()) / tw, static_cast<float>(s.height()) / th};
                texture = &s.texture();
                if (image->preserveAspect && s.width() > 0 && s.height() > 0 && r.width > 0 && r.height > 0) {
                    const float aspect = static_cast<float>(s.width()) / static_cast<float>(s.height());
                    if (r.width / r.height > aspect) {
                        area.width = r.height * aspect;
                        area.x = r.x + (r.width - area.width) / 2;
                    } else {
                        area.height = r.width / aspect;
                        area.y = r.y + (r.height - area.height) / 2;
                    }
                }
            }
            if (mask || c.a >= invisibleAlpha) {
                UiBatch& batch =
                    batchFor(texture ? Source::Texture : solidSource(c, op), texture, nullptr, stencil, op, colorWrite);
                picture(batch, area, uv, c, image->fillAmount, image->fillMethod);
            }
            drewMask = mask != nullptr;
        } else if (const RawImage* raw = object.getComponent<RawImage>(); raw && raw->enabled()) {
            Color c = raw->color;
            c.a *= alpha;
            const Rect uv = raw->renderTexture || raw->texture ? raw->uvRect : solidUv();
            if (mask || c.a >= invisibleAlpha) {
                UiBatch& batch = raw->renderTexture
                    ? batchFor(Source::RenderTexture, nullptr, &raw->renderTexture, stencil, op, colorWrite)
                    : raw->texture ? batchFor(Source::Texture, &raw->texture, nullptr, stencil, op, colorWrite)
                                   : batchFor(solidSource(c, op), nullptr, nullptr, stencil, op, colorWrite);
                quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), c);
            }
            drewMask = mask != nullptr;
        }
        if (mask && !drewMask) {  // a mask without a picture clips to its rectangle
            UiBatch& batch = batchFor(Source::Solid, nullptr, nullptr, stencil, StencilOp::Push, false);
            const Rect uv = solidUv();
            quad(batch, r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.y, uv.x, uv.y, Color::white());
        }
        if (const Text* label = object.getComponent<Text>(); label && label->enabled()) {
            Color c = label->color;
            c.a *= alpha;
            const int size =
                static_cast<int>(std::lround(static_cast<float>(label->fontSize) * std::fabs(frameHere.scale.y)));
            text(label, frame, label->text, label->font, size, r, label->alignment, c, mask ? stencil + 1 : stencil);
        }
        const std::size_t maskBatch = firstBatch;
        const int maskVertices = static_cast<int>(vertices.size()) - firstVertex;

        for (std::size_t i = 0; i < object.childCount(); ++i) {
            GameObject& child = object.child(i);
            if (child.activeInHierarchy())
                collectUi(child, childFrame(child, frameHere), alpha, mask ? stencil + 1 : stencil, frame);
        }

        if (mask && maskVertices > 0) {
            // Unmark what the mask marked: the same shapes again, decrementing.
            const UiBatch push = batches[maskBatch];
            UiBatch pop = push;
            pop.first = static_cast<int>(vertices.size());
            pop.stencil = StencilOp::Pop;
            pop.stencilRef = stencil + 1;
            pop.colorWrite = false;
            vertices.reserve(vertices.size() + static_cast<std::size_t>(push.count));
            for (int v = 0; v < push.count; ++v) vertices.push_back(vertices[static_cast<std::size_t>(push.first + v)]);
            batches.push_back(std::move(pop));
        }
    }

    void build() {
        const std::int64_t frame = engine.frameCount();
        cameras.clear();
        items.clear();
        palettes.clear();
        vertices.clear();
        batches.clear();
        canvases.clear();
        stats = {};
        const Application& app = engine.application();

        forEachRoot([&](GameObject& root) { collectCameras(root); });
        insertionSort(cameras,
                      [](const CameraItem& a, const CameraItem& b) { return a.camera->depth < b.camera->depth; });
        forEachRoot([&](GameObject& root) { collectRenderers(root); });

        const CameraFrame* cameraFrame = engine.findService<CameraFrame>();
        const CameraPicture* feed = cameraFrame && cameraFrame->hasPicture() ? &cameraFrame->picture() : nullptr;
        for (CameraItem& item : cameras) {
            const Camera& c = *item.camera;
            item.target = c.targetTexture;
            item.targetWidth = item.target ? item.target->width : app.screenWidth;
            item.targetHeight = item.target ? item.target->height : app.screenHeight;
            item.viewport = c.pixelRect();
            const Matrix4x4 projection = c.projectionMatrix(), view = c.worldToCameraMatrix();
            item.viewProjection = projection * view;
            // The projection keeps the view's turn unless it mirrors x or y on the target.
            const float projectionTurn =
                projection.at(0, 0) * projection.at(1, 1) - projection.at(0, 1) * projection.at(1, 0);
            item.turnsFaces = (view.determinant() < 0) != (projectionTurn < 0);
            item.clear = c.backgroundColor;
            const Rect& v = item.viewport;

            item.showFeed = c.showCameraFeed && feed && v.width > 0 && v.height > 0;
            if (item.showFeed) {
                // Aspect fill: the picture covers the view, its overflow cut evenly on both sides.
                const float viewAspect = v.width / v.height;
                const float frameAspect = static_cast<float>(feed->width) / static_cast<float>(feed->height);
                Rect uv{0, 0, 1, 1};
                if (frameAspect > viewAspect) {
                    uv.width = viewAspect / frameAspect;
                    uv.x = (1 - uv.width) / 2;
                } else {
                    uv.height = frameAspect / viewAspect;
                    uv.y = (1 - uv.height) / 2;
                }
                item.feedUv = uv;
            }

            item.labels.firstBatch = static_cast<int>(batches.size());
            for (const SceneItem& s : items) {
                if (!s.label) continue;
                const Vector3 top = s.model.multiplyPoint3x4({0, 1.15f, 0});
                const Vector3 at = c.worldToScreenPoint(top);
                if (at.z <= c.nearClipPlane || at.z >= c.farClipPlane) continue;
                const float w = 400, h = static_cast<float>(settings.placeholderLabelSize) * 2;
                text(s.label, frame, *s.label, "DejaVuSans", settings.placeholderLabelSize, {at.x - w / 2, at.y, w, h},
                     TextAnchor::LowerCenter, Color::white(), 0);
            }
            item.labels.lastBatch = static_cast<int>(batches.size());
        }

        overlay.firstBatch = static_cast<int>(batches.size());
        forEachRoot([&](GameObject& root) { collectCanvases(root); });
        insertionSort(canvases, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, canvas] : canvases)
            collectUi(canvas->gameObject(), rectFrame(canvas->gameObject()), 1, 0, frame);

        if (const Gui* gui = engine.findService<Gui>()) {
            guiOrder.clear();
            for (const GuiDraw& d : gui->draws()) guiOrder.push_back(&d);
            insertionSort(guiOrder, [](const GuiDraw* a, const GuiDraw* b) { return a->depth > b->depth; });
            const float screenH = static_cast<float>(app.screenHeight);
            for (const GuiDraw* d : guiOrder) {
                const Rect r{d->rect.x, screenH - d->rect.y - d->rect.height, d->rect.width, d->rect.height};
                if (d->kind == GuiDraw::Kind::Texture && d->texture) {
                    UiBatch& batch = batchFor(Source::Texture, &d->texture, nullptr, 0, StencilOp::Test, true);
                    quad(batch, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, Color::white());
                } else if (d->kind == GuiDraw::Kind::Label) {
                    static const std::string defaultFont = "DejaVuSans";
                    const GuiStyle* style = d->style ? &*d->style : nullptr;
                    const std::string& font = style && !style->font.empty() ? style->font : defaultFont;
                    int size = style && style->fontSize > 0 ? style->fontSize : 14;
                    Color color = style ? style->color : Color::white();
                    const std::string* shown = &d->text;
                    if ((!style || style->richText) && d->text.find('<') != std::string::npos) {
                        stripRichText(d->text, plainText);
                        if (plainText.size > 0) size = plainText.size;
                        if (plainText.hasColor) color = plainText.color;
                        shown = &plainText.text;
                    }
                    text(d, frame, *shown, font, size, r, style ? style->alignment : TextAnchor::UpperLeft, color, 0);
                }
            }
        }
        overlay.lastBatch = static_cast<int>(batches.size());

        // Forget layouts of labels not drawn for a while (their keys may be reused).
        if (frame % 240 == 0)
            std::erase_if(layouts, [frame](const auto& entry) { return entry.second.usedFrame < frame - 240; });

        stats.cameras = static_cast<int>(cameras.size());
        stats.sceneItems = static_cast<int>(items.size());
        stats.batches = static_cast<int>(batches.size());
    }

    // ---- drawing --------------------------------------------------------------------------------

    GLuint textureId(const std::shared_ptr<Texture>& texture) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
        const Texture* key = texture.get();
        if (texture->width() > maxTextureSize || texture->height() > maxTextureSize) {
            if (refused.insert(key).second)
                engine.log().error("Texture '" + texture->name() + "' is " + std::to_string(texture->width()) + "x" +
                                   std::to_string(texture->height()) + " pixels, more than " +
                                   std::to_string(maxTextureSize) + " a side: not drawn");
            return 0;
        }
        TextureEntry& entry = textures[key];
        const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
        const Texture& pixels = *texture;  // const: reading does not count as a change
        if (same && entry.id && entry.revision == pixels.revision()) return entry.id;
        if (same && entry.id && entry.width == pixels.width() && entry.height == pixels.height()) {
            // The same picture with new pixels (a camera frame): refill the texture in place.
            glBindTexture(GL_TEXTURE_2D, entry.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.rgba().data());
        } else {
            if (entry.id) glDeleteTextures(1, &entry.id);
            entry.id = newTexture(pixels.width(), pixels.height(), GL_RGBA8, GL_RGBA, pixels.rgba().data());
        }
        entry.owner = texture;
        entry.revision = pixels.revision();
        entry.width = pixels.width();
        entry.height = pixels.height();
        return entry.id;
    }

    TargetEntry& target(const std::shared_ptr<RenderTexture>& texture) {
        TargetEntry& entry = targets[texture.get()];
        const int w = std::clamp(texture->width, 1, maxTextureSize), h = std::clamp(texture->height, 1, maxTextureSize);
        const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
        if (!same || entry.width != w || entry.height != h || !entry.framebuffer) {
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            if (entry.framebuffer) releaseTarget(entry);
            makeFramebuffer(w, h, entry.framebuffer, entry.color, entry.depth);
            entry.owner = texture;
            entry.width = w;
            entry.height = h;
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        }
        return entry;
    }

    static void makeFramebuffer(int w, int h, GLuint& framebuffer, GLuint& color, GLuint& depth) {
        color = newTexture(w, h, GL_RGBA8, GL_RGBA, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }

    bool windowFits(int w, int h) {
        if (context->presentFramebuffer() < 0) return false;
        int pw = 0, ph = 0;
        context->presentSize(pw, ph);
        if (pw != w || ph != h) return false;
        if (windowDepthAndStencil < 0) {
            GLint depthBits = 0, stencilBits = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(context->presentFramebuffer()));
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &depthBits);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                                  &stencilBits);
            windowDepthAndStencil = depthBits >= 24 && stencilBits >= 8;
        }
        return windowDepthAndStencil == 1;
    }

    void ensureScreen() {
        const Application& app = engine.application();
        const int w = std::clamp(app.screenWidth, 1, maxTextureSize),
                  h = std::clamp(app.screenHeight, 1, maxTextureSize);
        const bool onWindow = windowFits(w, h);
        if ((screenOwned || screenOnWindow) && onWindow == screenOnWindow && w == screenWidth && h == screenHeight)
            return;
        if (screenOwned) releaseFramebuffer(screenFramebuffer, screenColor, screenDepth);
        screenOwned = !onWindow;
        screenOnWindow = onWindow;
        if (onWindow)
            screenFramebuffer = static_cast<GLuint>(context->presentFramebuffer());
        else
            makeFramebuffer(w, h, screenFramebuffer, screenColor, screenDepth);
        screenWidth = w;
        screenHeight = h;
    }

    // The camera's latest picture (RGB, rows from the top) converted once per new picture into
    // RGBA rows from the bottom, a texture's own layout: the driver copies it as it is, and the
    // copy into the view needs no flip. False when there is no picture to draw.
    bool cameraPicture() {
        const CameraFrame* frame = engine.findService<CameraFrame>();
        if (!frame || !frame->hasPicture()) return false;
        const CameraPicture& p = frame->picture();
        if (p.width > maxTextureSize || p.height > maxTextureSize) return false;
        if (cameraConverted && cameraSequence == frame->sequence()) return true;
        rgbTopDownToRgbaBottomUp(p.rgb.data(), p.width, p.height, cameraRgba);
        cameraWidth = p.width;
        cameraHeight = p.height;
        cameraSequence = frame->sequence();
        cameraConverted = true;
        return true;
    }

    // The converted picture as a texture (with a framebuffer to copy from), refilled when it changed.
    GLuint cameraPictureId() {
        if (!cameraPicture()) return 0;
        if (cameraTexture && textureSequence == cameraSequence) return cameraTexture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (cameraTexture && textureWidth == cameraWidth && textureHeight == cameraHeight) {
            glBindTexture(GL_TEXTURE_2D, cameraTexture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cameraWidth, cameraHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                            cameraRgba.data());
        } else {
            if (cameraTexture) glDeleteTextures(1, &cameraTexture);
            cameraTexture = newTexture(cameraWidth, cameraHeight, GL_RGBA8, GL_RGBA, cameraRgba.data());
            if (!cameraFramebuffer) glGenFramebuffers(1, &cameraFramebuffer);
            GLint drawing = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
            glBindFramebuffer(GL_FRAMEBUFFER, cameraFramebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cameraTexture, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
            textureWidth = cameraWidth;
            textureHeight = cameraHeight;
        }
        textureSequence = cameraSequence;
        return cameraTexture;
    }

    GLuint gpuMesh(GpuMesh& m) {
        if (m.vao) return m.vao;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.data.vertices.size() * sizeof(MeshVertex)),
                     m.data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.data.indices.size() * sizeof(std::uint32_t)),
                     m.data.indices.data(), GL_STATIC_DRAW);
        meshAttributes();
        m.indexCount = static_cast<GLsizei>(m.data.indices.size());
        m.frontOnlyCount = static_cast<GLsizei>(m.data.frontOnly);
        return m.vao;
    }

    void drawUi(const UiPass& pass, int targetWidth, int targetHeight) {
        if (pass.firstBatch == pass.lastBatch) return;
        glUseProgram(uiProgram);
        glUniform2f(uiTargetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
        GLuint using_ = uiProgram;
        bool blending = true, solidSized = false;
        glBindVertexArray(uiVao);
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0);
        // What is set already, so that a run of like batches changes no state between draws.
        GLuint bound = 0;
        int coverage = -1, maskMode = -1, stencilOn = -1, stencilRef = -1;
        StencilOp stencilOp = StencilOp::Test;
        bool colorWrite = true;
        for (int i = pass.firstBatch; i < pass.lastBatch; ++i) {
            const UiBatch& b = batches[static_cast<std::size_t>(i)];
            if (b.count == 0) continue;
            const bool solid = b.source == Source::Solid || b.source == Source::OpaqueSolid;
            if (const GLuint p = solid ? uiSolidProgram : uiProgram; p != using_) glUseProgram(using_ = p);
            if (solid && !solidSized) {
                glUniform2f(uiSolidTargetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
                solidSized = true;
            }
            if (const bool blend = b.source != Source::OpaqueSolid; blend != blending) {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                blending = blend;
            }
            if (!solid) {
                GLuint id = atlasTexture;
                if (b.source == Source::Texture)
                    id = textureId(b.texture);
                else if (b.source == Source::RenderTexture)
                    id = b.renderTexture ? target(b.renderTexture).color : white;
                if (id == 0) continue;
                if (id != bound) glBindTexture(GL_TEXTURE_2D, bound = id);
                if (const int c = b.source == Source::Atlas; c != coverage) glUniform1i(uiCoverage, coverage = c);
                if (const int m = b.stencil != StencilOp::Test; m != maskMode) glUniform1i(uiMask, maskMode = m);
            }
            // Outside every mask the stencil is 0 and nothing marks it: no test is needed there.
            const int stencil = b.stencil != StencilOp::Test || b.stencilRef != 0;
            if (stencil != stencilOn) {
                if (stencil)
                    glEnable(GL_STENCIL_TEST);
                else
                    glDisable(GL_STENCIL_TEST);
                stencilOn = stencil;
            }
            if (stencil && (b.stencilRef != stencilRef || b.stencil != stencilOp)) {
                glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP,
                            b.stencil == StencilOp::Push      ? GL_INCR
                                : b.stencil == StencilOp::Pop ? GL_DECR
                                                              : GL_KEEP);
                stencilRef = b.stencilRef;
                stencilOp = b.stencil;
            }
            if (b.colorWrite != colorWrite) {
                const GLboolean write = b.colorWrite ? GL_TRUE : GL_FALSE;
                glColorMask(write, write, write, write);
                colorWrite = b.colorWrite;
            }
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
    }

    // The camera's picture behind a view, copied straight into the target: cheaper than drawing it.
    // Sampled point by point when it maps texel to pixel, filtered when it is scaled. `scissor`
    // is the view's rectangle the camera draws within (x, y, width, height).
    // The camera's picture into the view `c` draws on, whose colour is the texture `color` (0: a
    // framebuffer without one, copied into).
    void drawFeed(const CameraItem& c, const GLint scissor[4], GLuint color) {
        if (!cameraPicture()) return;
        const Rect& uv = c.feedUv;  // from the picture's top-left
        const Rect& v = c.viewport;
        const auto w = static_cast<float>(cameraWidth), h = static_cast<float>(cameraHeight);
        const GLint sx0 = static_cast<GLint>(std::lround(uv.x * w)),
                    sx1 = static_cast<GLint>(std::lround(uv.xMax() * w));
        const GLint sy0 = static_cast<GLint>(std::lround((1 - uv.yMax()) * h)),
                    sy1 = static_cast<GLint>(std::lround((1 - uv.y) * h));
        const GLint dx0 = static_cast<GLint>(std::lround(v.x)), dx1 = static_cast<GLint>(std::lround(v.xMax()));
        const GLint dy0 = static_cast<GLint>(std::lround(v.y)), dy1 = static_cast<GLint>(std::lround(v.yMax()));
        const bool oneToOne = sx1 - sx0 == dx1 - dx0 && sy1 - sy0 == dy1 - dy0;
        // A copy that stays inside the view needs no scissor; without it the driver copies the
        // rows as they are instead of drawing them.
        const bool inside =
            dx0 >= scissor[0] && dy0 >= scissor[1] && dx1 <= scissor[0] + scissor[2] && dy1 <= scissor[1] + scissor[3];
        if (oneToOne && inside && color) {
            // Pixel for pixel: the rows go straight from memory into the target, one copy instead
            // of an upload and a copy.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, cameraWidth);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, sx0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, sy0);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexSubImage2D(GL_TEXTURE_2D, 0, dx0, dy0, dx1 - dx0, dy1 - dy0, GL_RGBA, GL_UNSIGNED_BYTE,
                            cameraRgba.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            return;
        }
        if (!cameraPictureId()) return;
        if (inside) glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraFramebuffer);
        glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT,
                          oneToOne ? GL_NEAREST : GL_LINEAR);
        if (inside) glEnable(GL_SCISSOR_TEST);
    }

    // Where a mesh program keeps its uniforms.
    struct MeshUniforms {
        GLuint program = 0;
        GLint mvp = -1, normal = -1, uvRect = -1, color = -1, lit = -1, posed = -1, palette = -1;
    };
    static MeshUniforms meshUniforms(GLuint program) {
        MeshUniforms u;
        u.program = program;
        u.mvp = glGetUniformLocation(program, "uMvp");
        u.normal = glGetUniformLocation(program, "uNormal");
        u.uvRect = glGetUniformLocation(program, "uUvRect");
        u.color = glGetUniformLocation(program, "uColor");
        u.lit = glGetUniformLocation(program, "uLit");
        u.posed = glGetUniformLocation(program, "uPosed");
        u.palette = glGetUniformLocation(program, "uPalette");
        return u;
    }

    void drawScene(const CameraItem& camera) {
        const MeshUniforms blended = meshUniforms(meshProgram), opaque = meshUniforms(meshOpaqueProgram);
        const Lighting& lighting = settings.lighting;
        const Vector3 d = lighting.direction.normalized();
        for (GLuint p : {opaque.program, blended.program}) {
            glUseProgram(p);
            glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
            glUniform3f(glGetUniformLocation(p, "uLightDirection"), d.x, d.y, d.z);
            glUniform3f(glGetUniformLocation(p, "uLightColor"), lighting.color.r, lighting.color.g, lighting.color.b);
            glUniform3f(glGetUniformLocation(p, "uAmbient"), lighting.ambient.r, lighting.ambient.g,
                        lighting.ambient.b);
        }
        const MeshUniforms* current = &blended;
        bool blending = true;
        bool culling = false;
        GLenum front = GL_CCW;
        auto cull = [&](bool on) {
            if (on == culling) return;
            if (on)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            culling = on;
        };
        glCullFace(GL_BACK);
        glFrontFace(front);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        for (const SceneItem& s : items) {
            // An opaque model in an opaque colour needs neither blending nor its texture (white).
            GpuMesh* mesh = s.mesh >= 0 ? &meshes[static_cast<std::size_t>(s.mesh)] : nullptr;
            const MeshUniforms& u = mesh && mesh->opaque && s.color.a >= 1 ? opaque : blended;
            if (&u != current) glUseProgram((current = &u)->program);
            if (const bool blend = &u == &blended; blend != blending) {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                blending = blend;
            }
            const Matrix4x4 m = camera.viewProjection * s.model;
            glUniformMatrix4fv(u.mvp, 1, GL_FALSE, m.m);
            const float n[9] = {s.normal.m[0], s.normal.m[1], s.normal.m[2], s.normal.m[4], s.normal.m[5],
                                s.normal.m[6], s.normal.m[8], s.normal.m[9], s.normal.m[10]};
            glUniformMatrix3fv(u.normal, 1, GL_FALSE, n);
            glUniform4f(u.color, s.color.r, s.color.g, s.color.b, s.color.a);
            if (mesh) {
                glBindTexture(GL_TEXTURE_2D, white);
                glUniform4f(u.uvRect, 0, 0, 1, 1);
                glUniform1i(u.lit, 1);
                glUniform1i(u.posed, s.paletteFirst >= 0);
                if (s.paletteFirst >= 0)
                    glUniformMatrix4fv(u.palette, static_cast<GLsizei>(mesh->data.rig.paletteNodes.size()), GL_FALSE,
                                       palettes[static_cast<std::size_t>(s.paletteFirst)].m);
                glBindVertexArray(gpuMesh(*mesh));
                // One-sided triangles from their front only, the rest from both sides.
                if (mesh->frontOnlyCount > 0) {
                    if (const GLenum f = camera.turnsFaces != s.mirrored ? GL_CW : GL_CCW; f != front)
                        glFrontFace(front = f);
                    cull(true);
                    glDrawElements(GL_TRIANGLES, mesh->frontOnlyCount, GL_UNSIGNED_INT, nullptr);
                }
                if (mesh->indexCount > mesh->frontOnlyCount) {
                    cull(false);
                    glDrawElements(GL_TRIANGLES, mesh->indexCount - mesh->frontOnlyCount, GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(mesh->frontOnlyCount) *
                                                           sizeof(std::uint32_t)));
                }
            } else {
                const GLuint id = textureId(s.texture);
                if (id == 0) continue;
                glBindTexture(GL_TEXTURE_2D, id);
                glUniform4f(u.uvRect, s.uv.x, s.uv.y, s.uv.width, s.uv.height);
                glUniform1i(u.lit, 0);
                glUniform1i(u.posed, 0);
                glBindVertexArray(spriteVao);
                cull(false);  // a sprite shows from both sides
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
        }
        cull(false);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
    }

    void submit() {
        context->makeCurrent();
        if (presentPending) {
            context->present();
            presentPending = false;
        }
        ensureScreen();
        if (atlas && atlas->revision() != atlasUploaded) {
            glBindTexture(GL_TEXTURE_2D, atlasTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->size(), atlas->size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas->pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            atlasUploaded = atlas->revision();
        }
        const std::size_t bytes = vertices.size() * sizeof(UiVertex);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        if (bytes > uiVboSize) {
            uiVboSize = std::max(bytes, uiVboSize * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboSize), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
        glDisable(GL_SCISSOR_TEST);
        // Clearing is a large share of a software-drawn frame: colour is not cleared where the
        // camera's picture will cover it anyway.
        bool screenCovered = false;
        for (const CameraItem& c : cameras)
            screenCovered |= !c.target && c.showFeed && cameraPicture() && c.viewport.x <= 0 && c.viewport.y <= 0 &&
                c.viewport.xMax() >= static_cast<float>(screenWidth) &&
                c.viewport.yMax() >= static_cast<float>(screenHeight);
        // Depth and stencil are cleared by each camera where it draws; the interface over the
        // whole screen needs a clear stencil only when it has a mask.
        bool overlayMasks = false;
        for (int i = overlay.firstBatch; i < overlay.lastBatch && !overlayMasks; ++i)
            overlayMasks = batches[static_cast<std::size_t>(i)].stencil != StencilOp::Test;
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        if (!screenCovered) glClear(GL_COLOR_BUFFER_BIT);

        for (const CameraItem& c : cameras) {
            // The target's colour texture (none when the screen is the window's own framebuffer).
            const GLuint color = c.target ? target(c.target).color : screenOwned ? screenColor : 0;
            glBindFramebuffer(GL_FRAMEBUFFER, c.target ? target(c.target).framebuffer : screenFramebuffer);
            const int w = c.target ? std::clamp(c.target->width, 1, maxTextureSize) : screenWidth;
            const int h = c.target ? std::clamp(c.target->height, 1, maxTextureSize) : screenHeight;
            const GLint x = static_cast<GLint>(std::lround(c.viewport.x)),
                        y = static_cast<GLint>(std::lround(c.viewport.y));
            const GLsizei vw = static_cast<GLsizei>(std::lround(c.viewport.width)),
                          vh = static_cast<GLsizei>(std::lround(c.viewport.height));
            if (vw <= 0 || vh <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, vw, vh);
            // The picture first: the driver's copy waits for what is queued on the target, and a
            // queued clear would be waited for too.
            const GLint scissor[4] = {x, y, vw, vh};
            if (c.showFeed) drawFeed(c, scissor, color);
            glClearColor(c.clear.r, c.clear.g, c.clear.b, 1);
            glClear((c.showFeed && cameraPicture() ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
                    GL_STENCIL_BUFFER_BIT);
            // Handed to the drawing threads at once: they clear (and then draw the models) while
            // this thread goes on preparing what comes next.
            glFlush();
            glViewport(x, y, vw, vh);
            drawScene(c);
            glFlush();
            glViewport(0, 0, w, h);
            drawUi(c.labels, w, h);
            glDisable(GL_SCISSOR_TEST);
            if (!c.target && !kept.empty()) keepScreenAfter(*c.camera);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
        glViewport(0, 0, screenWidth, screenHeight);
        if (overlayMasks) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        drawUi(overlay, screenWidth, screenHeight);
        glBindVertexArray(0);

        if (screenOnWindow) {
            glFlush();  // drawn while the app goes on to its next frame
            presentPending = true;
        } else if (context->presentFramebuffer() >= 0) {
            int w = 0, h = 0;
            context->presentSize(w, h);
            if (w > 0 && h > 0) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(context->presentFramebuffer()));
                glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
                context->present();
            }
        }
        drawnFrame = engine.frameCount();
    }

    void readFramebuffer(GLuint framebuffer, Texture& into) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, into.width(), into.height(), GL_RGBA, GL_UNSIGNED_BYTE, into.rgba().data());
    }
};

Graphics::Graphics(Engine& engine) : impl(std::make_unique<Impl>(engine, *this)) {}

Graphics::~Graphics() = default;

bool Graphics::start(std::unique_ptr<GlContext> context, std::string* error) {
    if (impl->context) return true;
    if (!context) {
        if (error) *error = "no OpenGL context";
        return false;
    }
    context->makeCurrent();
    impl->context = std::move(context);
    if (!impl->setUp(error)) {
        Engine& engine = impl->engine;
        impl = std::make_unique<Impl>(engine, *this);
        return false;
    }
    return true;
}

bool Graphics::startHeadless(std::string* error) {
    if (impl->context) return true;
    auto context = createHeadlessContext(error);
    return context && start(std::move(context), error);
}

bool Graphics::running() const { return impl->context != nullptr; }
GlContext* Graphics::context() const { return impl->context.get(); }

void Graphics::buildDrawLists() { impl->build(); }

void Graphics::drawFrame() {
    if (!impl->context || paused) return;
    buildDrawLists();
    impl->submit();
}

const FrameStats& Graphics::stats() const { return impl->stats; }

bool Graphics::drawsOnWindow() const { return impl->screenOnWindow; }

void Graphics::finish() {
    if (!impl->context) return;
    impl->context->makeCurrent();
    glFinish();
}

const Texture& Graphics::screen() {
    Impl& d = *impl;
    if (!d.context || d.drawnFrame < 0) return d.screenPixels;
    if (d.screenReadFrame != d.drawnFrame || d.screenPixels.width() != d.screenWidth ||
        d.screenPixels.height() != d.screenHeight) {
        d.context->makeCurrent();
        if (d.screenPixels.width() != d.screenWidth || d.screenPixels.height() != d.screenHeight)
            d.screenPixels = Texture(d.screenWidth, d.screenHeight, "Screen");
        d.readFramebuffer(d.screenFramebuffer, d.screenPixels);
        d.screenReadFrame = d.drawnFrame;
    }
    return d.screenPixels;
}

std::shared_ptr<Texture> Graphics::readPixels(const RenderTexture& texture) {
    Impl& d = *impl;
    if (!d.context) return nullptr;
    auto it = d.targets.find(&texture);
    if (it == d.targets.end() || it->second.owner.expired() || it->second.owner.lock().get() != &texture)
        return nullptr;
    d.context->makeCurrent();
    auto pixels = std::make_shared<Texture>(it->second.width, it->second.height, texture.name);
    d.readFramebuffer(it->second.framebuffer, *pixels);
    return pixels;
}

void Graphics::keepCameraPicture(const Camera& camera) {
    Impl& d = *impl;
    std::erase_if(d.kept, [&](Impl::KeptPicture& k) {
        if (k.camera) return false;
        if (d.context) {
            d.context->makeCurrent();
            d.releaseKept(k);
        }
        return true;  // its camera is gone
    });
    if (!d.keptFor(camera)) {
        Impl::KeptPicture& k = d.kept.emplace_back();
        k.camera = Ref<const Camera>(camera);
    }
}

void Graphics::forgetCameraPicture(const Camera& camera) {
    Impl& d = *impl;
    std::erase_if(d.kept, [&](Impl::KeptPicture& k) {
        if (k.camera && k.camera.get() != &camera) return false;
        if (d.context) {
            d.context->makeCurrent();
            d.releaseKept(k);
        }
        return true;
    });
}

const Texture* Graphics::cameraPicture(const Camera& camera) {
    Impl& d = *impl;
    Impl::KeptPicture* k = d.keptFor(camera);
    if (!d.context || !k) return nullptr;
    if (camera.targetTexture) {
        k->targetPixels = readPixels(*camera.targetTexture);
        return k->targetPixels.get();
    }
    if (k->drawnFrame < 0 || k->drawnFrame != d.drawnFrame) return nullptr;
    if (k->readFrame != k->drawnFrame) {
        d.context->makeCurrent();
        if (k->pixels.width() != k->width || k->pixels.height() != k->height)
            k->pixels = Texture(k->width, k->height, "CameraPicture");
        d.readFramebuffer(k->framebuffer, k->pixels);
        k->readFrame = k->drawnFrame;
    }
    return &k->pixels;
}

void Graphics::sceneChanged() { impl->layouts.clear(); }

}  // namespace engine

// The mesh pass: every visible model and sprite, collected from the scenes into draw items, then
// drawn for each camera with depth, lit by the settings' lighting.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/detail/GraphicsImpl.h"
#include "platform/world/Animator.h"
#include "platform/world/Renderer.h"

namespace engine {

namespace {

// OpenGL takes an offset into the bound buffer in the place of a pointer.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the API's convention
}

}  // namespace

// Builds the one quad that drawScene reuses for the sprites. Size, pivot and flipping are not in
// these vertices: they arrive later through the item's model matrix and texture rectangle.
void Graphics::Impl::setUpMeshPass() {
    // The sprite quad: a unit square around the origin, facing -z (towards a camera at -z).
    MeshVertex quad[6] = {};
    // Two triangles given as 0 to 1 corners. A corner serves as texture coordinate as it stands
    // and as position after subtracting .5, so {1, 0} becomes position (.5, -.5, 0) with uv (1,
    // 0).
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
    // The attribute pointers take the buffer bound to GL_ARRAY_BUFFER at the time of the call and
    // are stored in the bound vertex array, so both bindings above must come first.
    meshAttributes();
    glBindVertexArray(0);
}

// A vao of 0 means "not on the GPU". Setting the names back to 0 makes a second release a no-op
// and lets gpuMesh upload the mesh again from m.data, which stays in memory.
void Graphics::Impl::release(GpuMesh& m) {
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

// Describes MeshVertex to whichever vertex array and buffer are bound. Locations 0 to 5 must match
// the inputs of the mesh shaders. Joint numbers are stored as floats, so they use the same call as
// the rest.
void Graphics::Impl::meshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, joints)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), bufferOffset(offsetof(MeshVertex, weights)));
}

// The mesh slot of a name: its model file, else the placeholder (one warning per name).
int Graphics::Impl::meshSlot(const std::string& name) {
    // A name is looked up on disk once: the placeholder takes a slot and a map entry too, so a
    // missing or refused model is neither tried again nor logged again on later frames.
    if (auto it = meshByName.find(name); it != meshByName.end()) return it->second;
    GpuMesh mesh;
    mesh.name = name;
    const std::string root = engine.service<Resources>().root().string();
    const std::filesystem::path file = std::filesystem::path(root) / "models" / (name + ".glb");
    std::string error;
    std::optional<MeshData> data;
    std::error_code ec;
    // An empty root counts as having no file. Passing ec picks the overload that reports a file
    // system failure as false instead of throwing.
    if (!root.empty() && std::filesystem::is_regular_file(file, ec)) {
        data = loadModel(file, settings.vertexBudget, &error);
        if (!data) engine.log().error("Model '" + name + "' cannot be drawn: " + error + "; a placeholder is shown");
    } else {
        engine.log().warning("No model file for '" + name + "'; a placeholder is shown");
    }
    mesh.placeholder = !data;
    mesh.data = data ? *data : placeholderBox();
    // A single vertex with alpha below 1 puts the whole mesh in the blended path of drawScene,
    // because blending is chosen per item and not per triangle.
    mesh.opaque = std::all_of(mesh.data.vertices.begin(), mesh.data.vertices.end(),
                              [](const MeshVertex& v) { return v.color[3] >= 1; });
    meshes.push_back(std::move(mesh));
    const int slot = static_cast<int>(meshes.size()) - 1;
    meshByName.emplace(name, slot);
    return slot;
}

// Appends the rig's palette, posed by the clip named after the animator's current state (the
// rest pose without an animator or such a clip). One pass of the state plays the clip once.
void Graphics::Impl::posePalette(const ModelRig& rig, const Animator* animator) {
    const AnimationClip* clip = nullptr;
    float time = 0;
    if (animator && animator->enabled()) {
        const Animator::Playback playing = animator->playback();
        // Null when no clip has the state's hash; poseRig then gives the rest pose.
        clip = rig.clipFor(playing.stateHash);
        if (clip) {
            const float passes = std::max(0.f, playing.normalizedTime);
            // For a clip of 2 seconds at normalizedTime 2.25, a looping state keeps the fraction
            // .25 and samples at .5 s, while one that does not loop is held at 1 and samples at
            // the end, 2 s.
            time = clip->duration * (playing.loop ? passes - std::floor(passes) : std::min(passes, 1.f));
        }
    }
    // poseNodes and pose are scratch buffers that poseRig resizes and overwrites, so the result
    // has to be copied into palettes before the next model is posed.
    poseRig(rig, clip, time, poseNodes, pose);
    palettes.insert(palettes.end(), pose.begin(), pose.end());
}

// Walks the object and its children depth first, adding at most one item per object. An inactive
// object hides its whole subtree; a disabled renderer hides just itself, and its children are
// still visited.
void Graphics::Impl::collectRenderers(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const Renderer* r = object.getComponent<Renderer>(); r && r->enabled()) {
        SceneItem item;
        const Matrix4x4 world = object.transform().localToWorldMatrix();
        item.color = r->color;
        bool spriteItem = false;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(r)) {
            item.mesh = meshSlot(mesh->mesh);
        } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            item.mesh = meshSlot(skinned->mesh);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(r);
                   sprite && sprite->sprite && sprite->sprite->texture()) {
            const Sprite& s = *sprite->sprite;
            const float tw = static_cast<float>(s.texture()->width()), th = static_cast<float>(s.texture()->height());
            item.texture = s.texture();
            // The sprite's pixel rectangle as fractions of the texture: 32 pixels wide at x 64 in
            // a texture 256 wide gives uv.x .25 and uv.width .125.
            item.uv = {static_cast<float>(s.x()) / tw, static_cast<float>(s.y()) / th,
                       static_cast<float>(s.width()) / tw, static_cast<float>(s.height()) / th};
            // Flipping starts at the far edge and runs backwards, so .25 with width .125 becomes
            // .375 with width -.125. The same pixels are covered in reverse order.
            if (sprite->flipX) item.uv.x += item.uv.width, item.uv.width = -item.uv.width;
            if (sprite->flipY) item.uv.y += item.uv.height, item.uv.height = -item.uv.height;
            // 100 texture pixels to a world unit; the pivot sits on the object's position.
            const float w = static_cast<float>(s.width()) / 100.f, h = static_cast<float>(s.height()) / 100.f;
            // The quad is centred on the origin, so it is moved by the pivot's distance from the
            // middle. A sprite 200 pixels wide with pivotX 0 has w 2 and moves by +1, covering x
            // from 0 to 2.
            Matrix4x4 size =
                Matrix4x4::trs({(.5f - s.pivotX()) * w, (.5f - s.pivotY()) * h, 0}, Quaternion::identity(), {w, h, 1});
            item.model = world * size;
            item.normal = Matrix4x4::identity();
            spriteItem = true;
        }
        if (spriteItem) {
            items.push_back(std::move(item));
        } else if (item.mesh >= 0) {
            item.model = world;
            // A negative determinant means the transform reflects the model, which reverses the
            // winding of its triangles; drawScene swaps the front face to make up for it.
            item.mirrored = world.determinant() < 0;
            // The inverse transpose keeps normals perpendicular to their surfaces under a scale
            // that differs by axis, where the world matrix itself would tilt them.
            item.normal = world.inverse().transpose();
            if (const ModelRig& rig = meshes[static_cast<std::size_t>(item.mesh)].data.rig; rig.posed()) {
                // Taken before posePalette appends, so it is the index of this item's first
                // matrix. An index stays right when palettes grows and moves its storage.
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

// Uploads a mesh on its first draw and returns the stored vertex array afterwards. Needs a current
// OpenGL context.
GLuint Graphics::Impl::gpuMesh(GpuMesh& m) {
    if (m.vao) return m.vao;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.data.vertices.size() * sizeof(MeshVertex)),
                 m.data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so it is made while m.vao is bound;
    // binding m.vao later brings the indices with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.data.indices.size() * sizeof(std::uint32_t)),
                 m.data.indices.data(), GL_STATIC_DRAW);
    meshAttributes();
    m.indexCount = static_cast<GLsizei>(m.data.indices.size());
    m.frontOnlyCount = static_cast<GLsizei>(m.data.frontOnly);
    return m.vao;
}

// Locations belong to one program, so each mesh program needs its own set. A uniform the program
// lacks gives -1, which the glUniform calls ignore.
Graphics::Impl::MeshUniforms Graphics::Impl::meshUniforms(GLuint program) {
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

// Draws the items in the order they were collected, without sorting them by depth. Expects
// blending on and culling off on entry, and leaves them that way.
void Graphics::Impl::drawScene(const CameraItem& camera) {
    const MeshUniforms blended = meshUniforms(meshProgram), opaque = meshUniforms(meshOpaqueProgram);
    const Lighting& lighting = settings.lighting;
    const Vector3 d = lighting.direction.normalized();
    // The blended program comes last so that it is the one in use after the loop, as `current`
    // assumes.
    for (GLuint p : {opaque.program, blended.program}) {
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
        glUniform3f(glGetUniformLocation(p, "uLightDirection"), d.x, d.y, d.z);
        glUniform3f(glGetUniformLocation(p, "uLightColor"), lighting.color.r, lighting.color.g, lighting.color.b);
        glUniform3f(glGetUniformLocation(p, "uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    }
    // These variables mirror the OpenGL state so that unchanged state is not set again. A change
    // of program, blending, culling or winding that bypasses them would make later items draw with
    // the wrong state.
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
    // With LEQUAL, a later item at exactly the same depth is drawn over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    for (const SceneItem& s : items) {
        // An opaque model in an opaque colour needs neither blending nor its texture (white).
        GpuMesh* mesh = s.mesh >= 0 ? &meshes[static_cast<std::size_t>(s.mesh)] : nullptr;
        // Both the vertices and the item's colour must be opaque: an opaque mesh tinted to alpha
        // .5 goes through the blended program.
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
        // The upper left 3x3 of a column-major 4x4 matrix; elements 3, 7 and 11 are the bottom row
        // and are left out.
        const float n[9] = {s.normal.m[0], s.normal.m[1], s.normal.m[2], s.normal.m[4], s.normal.m[5],
                            s.normal.m[6], s.normal.m[8], s.normal.m[9], s.normal.m[10]};
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, n);
        glUniform4f(u.color, s.color.r, s.color.g, s.color.b, s.color.a);
        if (mesh) {
            // A sprite drawn before may have left its own texture bound, so the white one is bound
            // again for each model.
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
                // A mirroring view and a mirrored model each reverse the winding, and together
                // they cancel out: true and true compare equal, so the front stays
                // counter-clockwise.
                if (const GLenum f = camera.turnsFaces != s.mirrored ? GL_CW : GL_CCW; f != front)
                    glFrontFace(front = f);
                cull(true);
                glDrawElements(GL_TRIANGLES, mesh->frontOnlyCount, GL_UNSIGNED_INT, nullptr);
            }
            if (mesh->indexCount > mesh->frontOnlyCount) {
                cull(false);
                // The index buffer holds the one-sided triangles first. With 36 of those indices,
                // the two-sided run starts 36 * 4 = 144 bytes in.
                glDrawElements(GL_TRIANGLES, mesh->indexCount - mesh->frontOnlyCount, GL_UNSIGNED_INT,
                               bufferOffset(static_cast<std::size_t>(mesh->frontOnlyCount) * sizeof(std::uint32_t)));
            }
        } else {
            const GLuint id = textureId(s.texture);
            if (id == 0) continue;
            glBindTexture(GL_TEXTURE_2D, id);
            glUniform4f(u.uvRect, s.uv.x, s.uv.y, s.uv.width, s.uv.height);
            glUniform1i(u.lit, 0);
            // Uniform values stay with the program, so without this reset a sprite would be posed
            // by the palette of a model drawn before it.
            glUniform1i(u.posed, 0);
            glBindVertexArray(spriteVao);
            cull(false);  // a sprite shows from both sides
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
    }
    // Puts back the culling and blending state that the next call starts from, along with the
    // default winding, and turns the depth test off again.
    cull(false);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

}  // namespace engine

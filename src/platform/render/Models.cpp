#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include "platform/render/Models.h"

#include <cmath>
#include <cstring>
#include <functional>

#include <tiny_gltf.h>

#include "platform/Math.h"

namespace engine {

namespace {

struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pictures inside a model are not used (models are coloured by their materials); they are
// skipped undecoded, so no image decoder ever sees a model's bytes.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

// The bytes of element i of an accessor, bounds-checked against its view and buffer.
class AccessorReader {
public:
    AccessorReader(const tinygltf::Model& model, int index, int type, std::initializer_list<int> componentTypes) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            throw ModelError("an accessor that does not exist");
        const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
        if (accessor.sparse.isSparse) throw ModelError("sparse accessors are not supported");
        if (accessor.type != type) throw ModelError("an accessor of the wrong type");
        bool known = false;
        for (int c : componentTypes) known = known || c == accessor.componentType;
        if (!known) throw ModelError("an accessor of an unsupported component type");
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
            throw ModelError("an accessor names a missing buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            throw ModelError("a buffer view names a missing buffer");
        const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        componentType = accessor.componentType;
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
        componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
        const std::size_t element = static_cast<std::size_t>(components * componentSize);
        stride = view.byteStride ? view.byteStride : element;
        count = accessor.count;
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            throw ModelError("a buffer view reaches past its buffer");
        if (count > 0) {
            if (stride < element) throw ModelError("a buffer view's stride is shorter than its elements");
            const std::size_t last = accessor.byteOffset + stride * (count - 1) + element;
            if (accessor.byteOffset > view.byteLength || count - 1 > view.byteLength / stride || last > view.byteLength)
                throw ModelError("an accessor reaches past its buffer view");
        }
        base = data.data() + view.byteOffset + accessor.byteOffset;
    }

    std::size_t size() const { return count; }

    float floatAt(std::size_t i, int component) const {
        float value;
        std::memcpy(&value, base + stride * i + static_cast<std::size_t>(component) * 4, 4);
        return value;
    }
    std::uint32_t indexAt(std::size_t i) const {
        const unsigned char* p = base + stride * i;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }

private:
    const unsigned char* base = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int componentSize = 0;
};

Matrix4x4 nodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4x4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    Vector3 t{0, 0, 0}, s{1, 1, 1};
    Quaternion r = Quaternion::identity();
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
    if (node.rotation.size() == 4)
        r = Quaternion{static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                       static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])}
                .normalized();
    return Matrix4x4::trs(t, r, s);
}

void addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const Matrix4x4& transform,
                  std::size_t budget, MeshData& out) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return;
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) throw ModelError("a mesh part without positions");
    const AccessorReader positions(model, position->second, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT});
    if (positions.size() > budget || out.vertices.size() > budget - positions.size())
        throw ModelError("more than " + std::to_string(budget) + " vertices");

    std::optional<AccessorReader> normals, uvs;
    if (auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
        normals.emplace(model, n->second, TINYGLTF_TYPE_VEC3, std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT});
        if (normals->size() != positions.size()) throw ModelError("normals and positions differ in number");
    }
    if (auto t = primitive.attributes.find("TEXCOORD_0"); t != primitive.attributes.end()) {
        uvs.emplace(model, t->second, TINYGLTF_TYPE_VEC2, std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT});
        if (uvs->size() != positions.size()) throw ModelError("texture coordinates and positions differ in number");
    }
    float color[4] = {1, 1, 1, 1};
    if (primitive.material >= 0 && static_cast<std::size_t>(primitive.material) < model.materials.size()) {
        const std::vector<double>& factor = model.materials[static_cast<std::size_t>(primitive.material)]
                                                .pbrMetallicRoughness.baseColorFactor;
        for (std::size_t i = 0; i < 4 && i < factor.size(); ++i) color[i] = static_cast<float>(factor[i]);
    }
    const Matrix4x4 normalMatrix = transform.inverse().transpose();

    const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        MeshVertex v{};
        const Vector3 p = transform.multiplyPoint3x4({positions.floatAt(i, 0), positions.floatAt(i, 1), positions.floatAt(i, 2)});
        Vector3 n{0, 1, 0};
        if (normals) n = normalMatrix.multiplyVector({normals->floatAt(i, 0), normals->floatAt(i, 1), normals->floatAt(i, 2)}).normalized();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        if (uvs) v.uv[0] = uvs->floatAt(i, 0), v.uv[1] = uvs->floatAt(i, 1);
        std::memcpy(v.color, color, sizeof color);
        out.vertices.push_back(v);
    }
    const std::uint32_t count = static_cast<std::uint32_t>(positions.size());
    if (primitive.indices >= 0) {
        const AccessorReader indices(model, primitive.indices, TINYGLTF_TYPE_SCALAR,
                                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
        if (indices.size() % 3 != 0) throw ModelError("a triangle list with a partial triangle");
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const std::uint32_t index = indices.indexAt(i);
            if (index >= count) throw ModelError("an index past the vertices");
            out.indices.push_back(first + index);
        }
    } else {
        if (count % 3 != 0) throw ModelError("a triangle list with a partial triangle");
        for (std::uint32_t i = 0; i < count; ++i) out.indices.push_back(first + i);
    }
}

}  // namespace

std::optional<MeshData> loadModel(const std::filesystem::path& file, std::size_t vertexBudget, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<MeshData> {
        if (error) *error = message;
        return std::nullopt;
    };
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, file.string())) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return fail(err.empty() ? "not a glTF binary file" : err);
    }
    try {
        MeshData data;
        std::vector<bool> visiting(model.nodes.size(), false);
        std::function<void(int, const Matrix4x4&)> visit = [&](int index, const Matrix4x4& parent) {
            if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size()) throw ModelError("a node that does not exist");
            if (visiting[static_cast<std::size_t>(index)]) throw ModelError("a node that contains itself");
            visiting[static_cast<std::size_t>(index)] = true;
            const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
            const Matrix4x4 transform = parent * nodeMatrix(node);
            if (node.mesh >= 0) {
                if (static_cast<std::size_t>(node.mesh) >= model.meshes.size()) throw ModelError("a node names a missing mesh");
                for (const tinygltf::Primitive& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                    addPrimitive(model, p, transform, vertexBudget, data);
            }
            for (int child : node.children) visit(child, transform);
            visiting[static_cast<std::size_t>(index)] = false;
        };
        if (!model.scenes.empty()) {
            const std::size_t scene = model.defaultScene >= 0 ? static_cast<std::size_t>(model.defaultScene) : 0;
            if (scene >= model.scenes.size()) throw ModelError("the default scene does not exist");
            for (int node : model.scenes[scene].nodes) visit(node, Matrix4x4::identity());
        } else {
            for (const tinygltf::Mesh& mesh : model.meshes)
                for (const tinygltf::Primitive& p : mesh.primitives) addPrimitive(model, p, Matrix4x4::identity(), vertexBudget, data);
        }
        if (data.indices.empty()) return fail("no mesh");
        return data;
    } catch (const ModelError& e) {
        return fail(e.what());
    }
}

const MeshData& placeholderBox() {
    static const MeshData box = [] {
        MeshData data;
        // Each face: its normal and two axes spanning it.
        const float faces[6][9] = {
            {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
            {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
        };
        for (const auto& f : faces) {
            const std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                MeshVertex v{};
                for (int k = 0; k < 3; ++k) {
                    v.position[k] = 0.5f * (f[k] + c[0] * f[3 + k] + c[1] * f[6 + k]);
                    v.normal[k] = f[k];
                }
                v.position[1] += 0.5f;
                v.uv[0] = (c[0] + 1) / 2, v.uv[1] = (c[1] + 1) / 2;
                for (float& channel : v.color) channel = 1;
                data.vertices.push_back(v);
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(first + i);
        }
        return data;
    }();
    return box;
}

}  // namespace engine

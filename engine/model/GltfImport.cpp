#include "engine/model/GltfImport.h"

// tinygltf is compiled here and nowhere else. Images are decoded by Debian's
// compiled stb_image; we never write glTF files and never read images or
// buffers from outside the .glb (its file callbacks refuse every path).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/model/AnimationClip.h"
#include "engine/model/Model.h"
#include "engine/reflect/JsonText.h"

namespace engine {
namespace {

// The mirror that takes glTF's axes to ours: x flips (glTF's right is -x),
// y and z stay (glTF's front is +z, like our forward).
constexpr glm::vec3 kMirror{-1.0f, 1.0f, 1.0f};

glm::vec3 MirrorVector(const glm::vec3& v) {
    return v * kMirror;
}
// S * R * S for S = diag(-1, 1, 1): the rotation turns the other way about y and z.
glm::quat MirrorRotation(const glm::quat& q) {
    return glm::quat(q.w, q.x, -q.y, -q.z);
}
glm::mat4 MirrorMatrix(const glm::mat4& m) {
    glm::mat4 s = glm::mat4(1.0f);
    s[0][0] = -1.0f;
    return s * m * s;
}

std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    return out;
}

/// Where one accessor's elements lie in the file.
struct AccessorData {
    const unsigned char* data = nullptr;  ///< nullptr: every element is zero
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

size_t ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

/// Whether `length` bytes from `offset` lie within `size` (no overflow on the way).
[[nodiscard]] bool Within(size_t offset, size_t length, size_t size) {
    return offset <= size && length <= size - offset;
}

/// Whether `count` elements of `elementSize` bytes, `stride` apart from
/// `offset`, lie within a view of `viewLength` bytes.
[[nodiscard]] bool Fits(size_t offset, size_t count, size_t stride, size_t elementSize,
                        size_t viewLength) {
    if (!Within(offset, count == 0 ? 0 : elementSize, viewLength)) return false;
    return count <= 1 || (count - 1) <= (viewLength - offset - elementSize) / stride;
}

// An accessor without a buffer view stands for zeros; more of them than a
// phone could draw is a broken count, not a model.
constexpr size_t kMaxZeroElements = size_t{1} << 24;
// Deeper node trees than this are no character or prop: walking them would
// only run the stack out.
constexpr int kMaxNodeDepth = 256;
// Larger than any phone's texture limit.
constexpr int kMaxImageSide = 8192;

[[nodiscard]] std::string Locate(const tinygltf::Model& m, int index, AccessorData& out) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        return fmt::format("accessor {} does not exist", index);
    const tinygltf::Accessor& a = m.accessors[index];
    if (a.sparse.isSparse) return fmt::format("accessor {} is sparse (not supported)", index);
    out.count = a.count;
    out.componentType = a.componentType;
    out.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    out.normalized = a.normalized;
    size_t componentSize = ComponentSize(a.componentType);
    if (componentSize == 0 || out.components <= 0)
        return fmt::format("accessor {} has an unknown component type", index);
    size_t elementSize = componentSize * static_cast<size_t>(out.components);
    if (a.bufferView < 0) {  // all zeros, as glTF says
        if (out.count > kMaxZeroElements)
            return fmt::format("accessor {} has {} elements", index, out.count);
        return {};
    }
    if (a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return fmt::format("accessor {}: buffer view {} does not exist", index, a.bufferView);
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        return fmt::format("buffer view {}: buffer {} does not exist", a.bufferView, v.buffer);
    const tinygltf::Buffer& b = m.buffers[v.buffer];
    out.stride = v.byteStride ? v.byteStride : elementSize;
    if (!Within(v.byteOffset, v.byteLength, b.data.size()) ||
        !Fits(a.byteOffset, out.count, out.stride, elementSize, v.byteLength))
        return fmt::format("accessor {} reaches past the end of its buffer", index);
    out.data = b.data.data() + v.byteOffset + a.byteOffset;
    return {};
}

float ReadComponent(const unsigned char* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<int8_t>(p[0]);
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
        default:
            return 0.0f;
    }
}

/// Reads up to four components per element; missing ones are 0 (w: 1).
/// `normalizeIntegers`: integer data stands for [0, 1] (colours, texture
/// coordinates, weights), even when a writer forgot to say so.
[[nodiscard]] std::string ReadVectors(const tinygltf::Model& m, int index, bool normalizeIntegers,
                                      std::vector<glm::vec4>& out) {
    AccessorData a;
    if (std::string e = Locate(m, index, a); !e.empty()) return e;
    if (a.components > 4) return fmt::format("accessor {} is not a vector", index);
    bool normalized =
        a.normalized || (normalizeIntegers && a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT);
    size_t size = ComponentSize(a.componentType);
    out.assign(a.count, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!a.data) return {};
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = a.data + i * a.stride;
        for (int c = 0; c < a.components; ++c)
            out[i][c] = ReadComponent(p + c * size, a.componentType, normalized);
    }
    return {};
}

[[nodiscard]] std::string ReadIntegers(const tinygltf::Model& m, int index, int components,
                                       std::vector<uint32_t>& out) {
    AccessorData a;
    if (std::string e = Locate(m, index, a); !e.empty()) return e;
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        return fmt::format("accessor {} should hold unsigned integers", index);
    if (a.components != components)
        return fmt::format("accessor {} has {} components, expected {}", index, a.components,
                           components);
    size_t size = ComponentSize(a.componentType);
    out.assign(a.count * components, 0);
    if (!a.data) return {};
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * components + c] = static_cast<uint32_t>(
                ReadComponent(a.data + i * a.stride + c * size, a.componentType, false));
    return {};
}

[[nodiscard]] std::string ReadMatrices(const tinygltf::Model& m, int index,
                                       std::vector<glm::mat4>& out) {
    AccessorData a;
    if (std::string e = Locate(m, index, a); !e.empty()) return e;
    if (a.components != 16 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        return fmt::format("accessor {} should hold float 4x4 matrices", index);
    out.assign(a.count, glm::mat4(1.0f));
    if (!a.data) return {};
    for (size_t i = 0; i < a.count; ++i) {
        float f[16];
        std::memcpy(f, a.data + i * a.stride, sizeof f);
        out[i] = glm::make_mat4(f);  // both column-major
    }
    return {};
}

/// Node order with every parent before its children; `order[new] = old`.
[[nodiscard]] std::string OrderNodes(const tinygltf::Model& m, std::vector<int>& order,
                                     std::vector<int>& parent) {
    size_t n = m.nodes.size();
    parent.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        for (int child : m.nodes[i].children) {
            if (child < 0 || child >= static_cast<int>(n))
                return fmt::format("node {} has a child {} that does not exist", i, child);
            if (parent[child] != -1 || child == static_cast<int>(i))
                return fmt::format("node {} has more than one parent", child);
            parent[child] = static_cast<int>(i);
        }
    }
    order.clear();
    // Depth first without recursion: a file decides how deep the tree goes.
    std::vector<std::pair<int, int>> stack;  // node, depth
    for (size_t root = n; root-- > 0;)
        if (parent[root] == -1) stack.emplace_back(static_cast<int>(root), 1);
    while (!stack.empty()) {
        auto [i, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxNodeDepth)
            return fmt::format("node {} is more than {} levels deep", i, kMaxNodeDepth);
        order.push_back(i);
        const auto& children = m.nodes[i].children;
        for (size_t c = children.size(); c-- > 0;)
            stack.emplace_back(children[c], depth + 1);
    }
    if (order.size() != n) return "the node tree has a cycle";
    return {};
}

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

/// Checks the binary container before tinygltf reads it: the header, the JSON
/// chunk and the BIN chunk lie within the file, and the JSON does not nest
/// deeper than any reader should walk.
std::string CheckContainer(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 20) return "the file is cut short (no JSON chunk)";
    if (ReadU32(bytes.data() + 4) != 2)
        return fmt::format("glTF binary version {} (only 2 is read)", ReadU32(bytes.data() + 4));
    size_t length = ReadU32(bytes.data() + 8);
    if (length > bytes.size())
        return fmt::format("the header claims {} bytes, the file has {}", length, bytes.size());
    size_t jsonLength = ReadU32(bytes.data() + 12);
    if (ReadU32(bytes.data() + 16) != 0x4E4F534A) return "the first chunk is not JSON";
    if (!Within(20, jsonLength, length)) return "the JSON chunk reaches past the end of the file";
    std::string_view json(reinterpret_cast<const char*>(bytes.data()) + 20, jsonLength);
    if (JsonNestingDepth(json) > kMaxJsonDepth)
        return fmt::format("the JSON nests deeper than {} levels", kMaxJsonDepth);
    size_t at = 20 + jsonLength;
    if (at == length) return {};
    if (!Within(at, 8, length)) return "the BIN chunk header reaches past the end of the file";
    size_t binLength = ReadU32(bytes.data() + at);
    if (ReadU32(bytes.data() + at + 4) != 0x004E4942) return "the second chunk is not BIN";
    if (!Within(at + 8, binLength, length)) return "the BIN chunk reaches past the end of the file";
    return {};
}

/// Images that lie in buffer views wait until the views are checked (tinygltf
/// would hand the decoder whatever offset and length a file claims); images in
/// data URIs arrive as their own decoded bytes and are decoded at once.
bool LoadImageLater(tinygltf::Image* image, int index, std::string* err, std::string* warn,
                    int width, int height, const unsigned char* bytes, int size, void*) {
    if (image->bufferView >= 0) return true;
    return tinygltf::LoadImageData(image, index, err, warn, width, height, bytes, size, nullptr);
}

/// tinygltf's file access for a buffer whose uri names a file: a model may name
/// any path ("../../secret", "/proc/..."), so nothing is read and the first
/// name is kept for the refusal. Every asset read goes through ReadAssetBytes.
struct NoFiles {
    std::string named;

    static bool Exists(const std::string&, void*) { return true; }
    static std::string Expand(const std::string& path, void*) { return path; }
    static bool Read(std::vector<unsigned char>*, std::string* err, const std::string& path,
                     void* self) {
        auto& files = *static_cast<NoFiles*>(self);
        if (files.named.empty()) files.named = path;
        if (err) *err = "not read";
        return false;
    }
    static bool Write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    }
};

/// Checks every buffer view, accessor, image, skin and mesh reference against
/// what is really there, before any of their data is read. Returns "" or the
/// first bad entry.
std::string CheckEntries(const tinygltf::Model& g) {
    auto has = [](auto& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size());
    };
    for (size_t i = 0; i < g.bufferViews.size(); ++i) {
        const tinygltf::BufferView& v = g.bufferViews[i];
        if (!has(g.buffers, v.buffer))
            return fmt::format("buffer view {}: buffer {} does not exist", i, v.buffer);
        size_t size = g.buffers[v.buffer].data.size();
        if (!Within(v.byteOffset, v.byteLength, size))
            return fmt::format(
                "buffer view {} ({} bytes from {}) reaches past the end of buffer "
                "{} ({} bytes)",
                i, v.byteLength, v.byteOffset, v.buffer, size);
        if (v.byteStride != 0 && (v.byteStride < 4 || v.byteStride > 252 || v.byteStride % 4))
            return fmt::format("buffer view {}: byte stride {}", i, v.byteStride);
    }
    for (size_t i = 0; i < g.accessors.size(); ++i) {
        const tinygltf::Accessor& a = g.accessors[i];
        if (a.sparse.isSparse) continue;  // refused where it is used
        AccessorData data;
        if (std::string e = Locate(g, static_cast<int>(i), data); !e.empty()) return e;
    }
    for (size_t i = 0; i < g.images.size(); ++i) {
        const tinygltf::Image& image = g.images[i];
        if (image.bufferView == -1) continue;
        if (!has(g.bufferViews, image.bufferView))
            return fmt::format("image {}: buffer view {} does not exist", i, image.bufferView);
        if (g.bufferViews[image.bufferView].byteLength > INT_MAX)
            return fmt::format("image {} is too large", i);
    }
    for (size_t i = 0; i < g.skins.size(); ++i) {
        const tinygltf::Skin& skin = g.skins[i];
        for (int j : skin.joints)
            if (!has(g.nodes, j)) return fmt::format("skin {}: joint node {} does not exist", i, j);
        if (skin.inverseBindMatrices != -1) {
            if (!has(g.accessors, skin.inverseBindMatrices))
                return fmt::format("skin {}: accessor {} does not exist", i,
                                   skin.inverseBindMatrices);
            if (g.accessors[skin.inverseBindMatrices].count < skin.joints.size())
                return fmt::format("skin {}: {} inverse bind matrices for {} joints", i,
                                   g.accessors[skin.inverseBindMatrices].count, skin.joints.size());
        }
    }
    for (size_t i = 0; i < g.meshes.size(); ++i) {
        for (size_t p = 0; p < g.meshes[i].primitives.size(); ++p) {
            const tinygltf::Primitive& prim = g.meshes[i].primitives[p];
            for (const auto& [name, accessor] : prim.attributes)
                if (!has(g.accessors, accessor))
                    return fmt::format(
                        "mesh {} primitive {}: {} uses accessor {} that does not "
                        "exist",
                        i, p, name, accessor);
            if (prim.indices != -1 && !has(g.accessors, prim.indices))
                return fmt::format("mesh {} primitive {}: index accessor {} does not exist", i, p,
                                   prim.indices);
        }
    }
    return {};
}

/// Decodes the images that lie in buffer views, once those are checked.
std::string DecodeImages(tinygltf::Model& g) {
    for (size_t i = 0; i < g.images.size(); ++i) {
        tinygltf::Image& image = g.images[i];
        if (image.bufferView < 0) continue;
        const tinygltf::BufferView& v = g.bufferViews[image.bufferView];
        const unsigned char* data = g.buffers[v.buffer].data.data() + v.byteOffset;
        int size = static_cast<int>(v.byteLength);
        int w = 0, h = 0, comp = 0;
        if (!stbi_info_from_memory(data, size, &w, &h, &comp))
            return fmt::format("image {}: cannot decode the image", i);
        if (w > kMaxImageSide || h > kMaxImageSide)
            return fmt::format("image {} is {}x{} (at most {} a side)", i, w, h, kMaxImageSide);
        std::string err, warn;
        if (!tinygltf::LoadImageData(&image, static_cast<int>(i), &err, &warn, image.width,
                                     image.height, data, size, nullptr))
            return fmt::format("image {}: {}", i, OneLine(err));
    }
    return {};
}

std::shared_ptr<Material> ToonMaterial(std::string name, const glm::vec4& color) {
    auto mat = std::make_shared<Material>();
    mat->name = std::move(name);
    mat->shader = "Toon";
    mat->colors[MaterialProperty::kBaseColor] = color;
    mat->colors[MaterialProperty::kOutlineColor] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    mat->floats[MaterialProperty::kOutlineWidth] = 0.02f;
    return mat;
}

[[nodiscard]] std::string ConvertImage(const tinygltf::Image& image, Texture& out) {
    if (image.width <= 0 || image.height <= 0 || image.image.empty())
        return "cannot decode the image";
    int comps = image.component;
    int bytes = image.bits == 16 ? 2 : 1;
    size_t pixels = static_cast<size_t>(image.width) * image.height;
    if (comps < 1 || comps > 4 || image.image.size() < pixels * comps * bytes)
        return "the image has an unexpected layout";
    out.width = image.width;
    out.height = image.height;
    out.rgba.assign(pixels * 4, 255);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < comps; ++c) {
            // 16-bit samples are little-endian: the high byte is the second.
            uint8_t v = image.image[(i * comps + c) * bytes + (bytes - 1)];
            if (comps <= 2 && c == 0) {  // grey (and alpha)
                out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = v;
            } else {
                out.rgba[i * 4 + (comps == 2 ? 3 : c)] = v;
            }
        }
    }
    return {};
}

struct Importer {
    const tinygltf::Model& g;
    const std::string& path;
    Model& model;
    std::vector<int> newIndex;  // glTF node index -> ours
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> images;
    std::shared_ptr<Material> defaultMaterial;

    std::string NodeName(int i) const {
        const std::string& n = g.nodes[i].name;
        return n.empty() ? fmt::format("Node{}", i) : n;
    }

    [[nodiscard]] std::string Nodes() {
        std::vector<int> order, parent;
        if (std::string e = OrderNodes(g, order, parent); !e.empty()) return e;
        newIndex.assign(g.nodes.size(), -1);
        for (size_t k = 0; k < order.size(); ++k)
            newIndex[order[k]] = static_cast<int>(k);
        for (int old : order) {
            const tinygltf::Node& src = g.nodes[old];
            Model::Node node;
            node.name = NodeName(old);
            node.parent = parent[old] < 0 ? -1 : newIndex[parent[old]];
            if (src.matrix.size() == 16) {
                glm::mat4 local = MirrorMatrix(glm::mat4(glm::make_mat4(src.matrix.data())));
                node.translation = glm::vec3(local[3]);
                for (int c = 0; c < 3; ++c)
                    node.scale[c] = glm::length(glm::vec3(local[c]));
                if (glm::determinant(glm::mat3(local)) < 0.0f) node.scale.x = -node.scale.x;
                glm::mat3 r;
                for (int c = 0; c < 3; ++c)
                    r[c] = node.scale[c] != 0.0f ? glm::vec3(local[c]) / node.scale[c]
                                                 : glm::vec3(0.0f);
                node.rotation = glm::normalize(glm::quat_cast(r));
            } else {
                if (src.translation.size() == 3)
                    node.translation = MirrorVector(
                        glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
                if (src.rotation.size() == 4)
                    node.rotation = MirrorRotation(glm::quat(
                        static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                        static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
                if (src.scale.size() == 3)
                    node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            if (src.mesh >= static_cast<int>(g.meshes.size()))
                return fmt::format("node '{}' uses mesh {} that does not exist", node.name,
                                   src.mesh);
            if (src.skin >= static_cast<int>(g.skins.size()))
                return fmt::format("node '{}' uses skin {} that does not exist", node.name,
                                   src.skin);
            node.mesh = src.mesh;
            node.skin = src.mesh >= 0 ? src.skin : -1;
            model.nodes.push_back(std::move(node));
        }
        return {};
    }

    [[nodiscard]] std::string Materials() {
        images.assign(g.images.size(), nullptr);
        for (size_t i = 0; i < g.materials.size(); ++i) {
            const tinygltf::Material& src = g.materials[i];
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            glm::vec4 color(1.0f);
            if (f.size() == 4) color = glm::vec4(f[0], f[1], f[2], f[3]);
            std::string name = src.name.empty() ? fmt::format("Material{}", i) : src.name;
            auto mat = ToonMaterial(name, color);
            mat->assetPath = path + "#" + name;
            int tex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0) {
                std::shared_ptr<Texture> t;
                if (std::string e = TextureAt(tex, t); !e.empty())
                    return fmt::format("material '{}': {}", name, e);
                mat->textures[MaterialProperty::kMainTexture] = t;
            }
            materials.push_back(std::move(mat));
        }
        return {};
    }

    [[nodiscard]] std::string TextureAt(int index, std::shared_ptr<Texture>& out) {
        if (index >= static_cast<int>(g.textures.size()))
            return fmt::format("texture {} does not exist", index);
        const tinygltf::Texture& t = g.textures[index];
        if (t.source < 0 || t.source >= static_cast<int>(g.images.size()))
            return fmt::format("texture {} has no image", index);
        if (!images[t.source]) {
            auto tex = std::make_shared<Texture>();
            const tinygltf::Image& image = g.images[t.source];
            if (std::string e = ConvertImage(image, *tex); !e.empty())
                return fmt::format("image {}: {}", t.source, e);
            tex->assetPath =
                path + "#" + (image.name.empty() ? fmt::format("image{}", t.source) : image.name);
            if (t.sampler >= 0 && t.sampler < static_cast<int>(g.samplers.size()))
                tex->repeat = g.samplers[t.sampler].wrapS == TINYGLTF_TEXTURE_WRAP_REPEAT;
            images[t.source] = std::move(tex);
        }
        out = images[t.source];
        return {};
    }

    [[nodiscard]] std::string Meshes() {
        for (size_t i = 0; i < g.meshes.size(); ++i) {
            auto mesh = std::make_shared<Mesh>();
            std::vector<std::shared_ptr<Material>> mats;
            const tinygltf::Mesh& src = g.meshes[i];
            mesh->name = src.name.empty() ? fmt::format("Mesh{}", i) : src.name;
            if (std::string e = MeshData(src, *mesh, mats); !e.empty())
                return fmt::format("mesh '{}': {}", mesh->name, e);
            model.meshes.push_back(std::move(mesh));
            model.meshMaterials.push_back(std::move(mats));
        }
        return {};
    }

    [[nodiscard]] std::string MeshData(const tinygltf::Mesh& src, Mesh& mesh,
                                       std::vector<std::shared_ptr<Material>>& mats) {
        auto has = [&](const char* attribute) {
            for (auto& p : src.primitives)
                if (p.attributes.count(attribute)) return true;
            return false;
        };
        bool normals = has("NORMAL"), uvs = has("TEXCOORD_0"), colors = has("COLOR_0");
        bool skinned = has("JOINTS_0") && has("WEIGHTS_0");
        for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = src.primitives[pi];
            auto where = [&](const std::string& what) {
                return fmt::format("primitive {}: {}", pi, what);
            };
            if (p.mode != TINYGLTF_MODE_TRIANGLES)
                return where(fmt::format("mode {} is not triangles", p.mode));
            auto attribute = [&](const char* name) {
                auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            if (attribute("POSITION") < 0) return where("no POSITION");
            std::vector<glm::vec4> pos, nrm, uv, col, wgt;
            std::vector<uint32_t> jnt, idx;
            if (std::string e = ReadVectors(g, attribute("POSITION"), false, pos); !e.empty())
                return where(e);
            size_t count = pos.size();
            auto read = [&](const char* name, bool normalize, std::vector<glm::vec4>& out,
                            const glm::vec4& fallback) -> std::string {
                int a = attribute(name);
                if (a < 0) {
                    out.assign(count, fallback);
                    return {};
                }
                if (std::string e = ReadVectors(g, a, normalize, out); !e.empty())
                    return fmt::format("{}: {}", name, e);
                if (out.size() != count)
                    return fmt::format("{} has {} values for {} vertices", name, out.size(), count);
                return {};
            };
            std::string e;
            if (normals && !(e = read("NORMAL", false, nrm, {0, 1, 0, 0})).empty()) return where(e);
            if (uvs && !(e = read("TEXCOORD_0", true, uv, {0, 0, 0, 0})).empty()) return where(e);
            if (colors && !(e = read("COLOR_0", true, col, {1, 1, 1, 1})).empty()) return where(e);
            if (skinned) {
                if (!(e = read("WEIGHTS_0", true, wgt, {1, 0, 0, 0})).empty()) return where(e);
                if (attribute("JOINTS_0") >= 0) {
                    if (!(e = ReadIntegers(g, attribute("JOINTS_0"), 4, jnt)).empty())
                        return where("JOINTS_0: " + e);
                    if (jnt.size() != count * 4) return where("JOINTS_0 count differs");
                } else {
                    jnt.assign(count * 4, 0);
                }
            }
            if (p.indices >= 0) {
                if (!(e = ReadIntegers(g, p.indices, 1, idx)).empty()) return where(e);
            } else {
                idx.resize(count);
                for (size_t k = 0; k < count; ++k)
                    idx[k] = static_cast<uint32_t>(k);
            }
            if (idx.size() % 3 != 0) return where("the index count is not a multiple of 3");
            for (uint32_t k : idx)
                if (k >= count) return where(fmt::format("index {} past {} vertices", k, count));

            auto base = static_cast<uint32_t>(mesh.positions.size());
            Mesh::SubMesh sub;
            sub.firstIndex = static_cast<uint32_t>(mesh.indices.size());
            sub.indexCount = static_cast<uint32_t>(idx.size());
            mesh.subMeshes.push_back(sub);
            // Mirroring one axis and switching to a left-handed frame cancel out
            // for winding: a face that was front-facing in glTF still is, so
            // the indices keep their order.
            for (uint32_t k : idx)
                mesh.indices.push_back(base + k);
            for (size_t v = 0; v < count; ++v) {
                mesh.positions.push_back(MirrorVector(glm::vec3(pos[v])));
                if (normals) mesh.normals.push_back(MirrorVector(glm::vec3(nrm[v])));
                if (uvs) mesh.uvs.push_back(glm::vec2(uv[v]));
                if (colors) mesh.colors.push_back(col[v]);
                if (skinned) {
                    mesh.joints.emplace_back(jnt[v * 4], jnt[v * 4 + 1], jnt[v * 4 + 2],
                                             jnt[v * 4 + 3]);
                    mesh.weights.push_back(wgt[v]);
                }
            }
            if (p.material >= static_cast<int>(materials.size()))
                return where(fmt::format("material {} does not exist", p.material));
            if (p.material >= 0) {
                mats.push_back(materials[p.material]);
            } else {
                if (!defaultMaterial) defaultMaterial = ToonMaterial("Default", glm::vec4(1.0f));
                mats.push_back(defaultMaterial);
            }
        }
        if (!mesh.positions.empty()) {
            mesh.boundsMin = mesh.boundsMax = mesh.positions.front();
            for (const glm::vec3& p : mesh.positions) {
                mesh.boundsMin = glm::min(mesh.boundsMin, p);
                mesh.boundsMax = glm::max(mesh.boundsMax, p);
            }
        }
        if (!normals) mesh.RecalculateNormals();
        return {};
    }

    [[nodiscard]] std::string Skins() {
        for (size_t i = 0; i < g.skins.size(); ++i) {
            const tinygltf::Skin& src = g.skins[i];
            Model::Skin skin;
            for (int j : src.joints) {
                if (j < 0 || j >= static_cast<int>(newIndex.size()))
                    return fmt::format("skin {}: joint node {} does not exist", i, j);
                skin.joints.push_back(newIndex[j]);
            }
            if (src.inverseBindMatrices >= 0) {
                std::vector<glm::mat4> m;
                if (std::string e = ReadMatrices(g, src.inverseBindMatrices, m); !e.empty())
                    return fmt::format("skin {}: {}", i, e);
                if (m.size() < skin.joints.size())
                    return fmt::format("skin {}: {} inverse bind matrices for {} joints", i,
                                       m.size(), skin.joints.size());
                m.resize(skin.joints.size());
                for (glm::mat4& x : m)
                    x = MirrorMatrix(x);
                skin.inverseBindMatrices = std::move(m);
            } else {
                skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
            }
            model.skins.push_back(std::move(skin));
        }
        return {};
    }

    /// Every vertex's joints must be among the joints of the skin it is drawn with.
    [[nodiscard]] std::string JointIndices() {
        for (const Model::Node& node : model.nodes) {
            if (node.mesh < 0 || node.skin < 0) continue;
            const Mesh& mesh = *model.meshes[node.mesh];
            size_t joints = model.skins[node.skin].joints.size();
            for (const auto& j : mesh.joints)
                for (int c = 0; c < 4; ++c)
                    if (static_cast<size_t>(j[c]) >= joints)
                        return fmt::format("mesh '{}' uses joint {} of skin {}, which has {}",
                                           mesh.name, j[c], node.skin, joints);
        }
        return {};
    }

    [[nodiscard]] std::string Animations() {
        for (size_t i = 0; i < g.animations.size(); ++i) {
            const tinygltf::Animation& src = g.animations[i];
            auto clip = std::make_shared<AnimationClip>();
            clip->name = src.name.empty() ? fmt::format("Animation{}", i) : src.name;
            clip->assetPath = path + "#" + clip->name;
            for (const tinygltf::AnimationChannel& c : src.channels) {
                AnimationClip::Channel channel;
                if (std::string e = ChannelData(src, c, channel); !e.empty())
                    return fmt::format("animation '{}': {}", clip->name, e);
                if (channel.node.empty()) continue;  // morph weights: not animated here
                if (!channel.times.empty())
                    clip->length = std::max(clip->length, channel.times.back());
                clip->channels.push_back(std::move(channel));
            }
            model.clips.push_back(std::move(clip));
        }
        return {};
    }

    [[nodiscard]] std::string ChannelData(const tinygltf::Animation& anim,
                                          const tinygltf::AnimationChannel& c,
                                          AnimationClip::Channel& out) {
        using Path = AnimationClip::Channel::Path;
        if (c.target_path == "weights") return {};
        if (c.target_node < 0 || c.target_node >= static_cast<int>(g.nodes.size()))
            return fmt::format("a channel targets node {} that does not exist", c.target_node);
        if (c.sampler < 0 || c.sampler >= static_cast<int>(anim.samplers.size()))
            return fmt::format("a channel uses sampler {} that does not exist", c.sampler);
        if (c.target_path == "translation")
            out.path = Path::Translation;
        else if (c.target_path == "rotation")
            out.path = Path::Rotation;
        else if (c.target_path == "scale")
            out.path = Path::Scale;
        else
            return fmt::format("unknown channel path '{}'", c.target_path);
        const tinygltf::AnimationSampler& s = anim.samplers[c.sampler];
        // Cubic splines are played as straight lines through their key values.
        bool cubic = s.interpolation == "CUBICSPLINE";
        if (!cubic && s.interpolation != "LINEAR" && s.interpolation != "STEP" &&
            !s.interpolation.empty())
            return fmt::format("unknown interpolation '{}'", s.interpolation);
        out.step = s.interpolation == "STEP";
        std::vector<glm::vec4> times, values;
        if (std::string e = ReadVectors(g, s.input, false, times); !e.empty()) return e;
        if (std::string e = ReadVectors(g, s.output, true, values); !e.empty()) return e;
        size_t perKey = cubic ? 3 : 1;
        if (values.size() != times.size() * perKey)
            return fmt::format("sampler {} has {} keys and {} values", c.sampler, times.size(),
                               values.size());
        for (size_t k = 0; k < times.size(); ++k) {
            if (k > 0 && times[k].x < times[k - 1].x)
                return fmt::format("sampler {}: key times go backwards", c.sampler);
            out.times.push_back(times[k].x);
            glm::vec4 v = values[k * perKey + (cubic ? 1 : 0)];
            if (out.path == Path::Translation) {
                v = glm::vec4(MirrorVector(glm::vec3(v)), 0.0f);
            } else if (out.path == Path::Rotation) {
                glm::quat q = MirrorRotation(glm::quat(v.w, v.x, v.y, v.z));
                v = glm::vec4(q.x, q.y, q.z, q.w);
            } else {
                v.w = 0.0f;
            }
            out.values.push_back(v);
        }
        out.node = NodeName(c.target_node);
        return {};
    }
};

}  // namespace

std::string ImportGlb(const std::vector<unsigned char>& bytes, const std::string& assetPath,
                      Model& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0)
        return "not a glTF binary file";
    if (std::string e = CheckContainer(bytes); !e.empty()) return e;
    try {
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(LoadImageLater, nullptr);
        NoFiles files;
        loader.SetFsCallbacks(
            {&NoFiles::Exists, &NoFiles::Expand, &NoFiles::Read, &NoFiles::Write, &files});
        tinygltf::Model g;
        std::string error, warning;
        bool ok = loader.LoadBinaryFromMemory(&g, &error, &warning, bytes.data(),
                                              static_cast<unsigned int>(bytes.size()));
        if (!files.named.empty())
            return OneLine(
                fmt::format("a buffer names the outside file '{}'; a .glb must carry its own data",
                            files.named));
        if (!ok) return OneLine(error.empty() ? "cannot read the glTF data" : error);
        if (std::string e = CheckEntries(g); !e.empty()) return e;
        if (std::string e = DecodeImages(g); !e.empty()) return e;
        Importer importer{g, assetPath, out, {}, {}, {}, nullptr};
        for (auto step : {&Importer::Nodes, &Importer::Materials, &Importer::Meshes,
                          &Importer::Skins, &Importer::JointIndices, &Importer::Animations}) {
            if (std::string e = (importer.*step)(); !e.empty()) return e;
        }
    } catch (const std::exception& e) {
        // tinygltf throws on some malformed files (an empty buffer, say).
        return OneLine(std::string("cannot read the glTF data: ") + e.what());
    }
    return {};
}

}  // namespace engine

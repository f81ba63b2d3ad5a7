/*
 * Turns the bytes of a binary glTF file into a Model: nodes, toon materials with textures, meshes,
 * skins and animation clips. ImportGlb loads the container and runs the Importer's steps in turn;
 * the first non-empty string ends the import with that error. The steps share the Importer's
 * tables, so their order matters: skins need the node renumbering, meshes need the materials, and
 * the joint check needs nodes, meshes and skins. Geometry, node transforms, bind matrices and key
 * values are all mirrored in x, and the mirror helpers must agree or skinned and animated parts
 * come apart.
 */
#include "engine/model/GltfImport.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/model/AnimationClip.h"
#include "engine/model/GltfValidation.h"
#include "engine/model/Model.h"

namespace engine {
namespace {

using gltf::AccessorData;
using gltf::ComponentSize;
using gltf::Locate;
using gltf::OrderNodes;

// The mirror that takes glTF's axes to ours: x flips (glTF's right is -x),
// y and z stay (glTF's front is +z, like our forward).
constexpr glm::vec3 kMirror{-1.0f, 1.0f, 1.0f};

glm::vec3 MirrorVector(const glm::vec3& v) {
    return v * kMirror;
}
// S * R * S for S = diag(-1, 1, 1): the rotation turns the other way about y and z.
glm::quat MirrorRotation(const glm::quat& q) {
    // A quarter turn about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707); a turn about x is
    // unchanged.
    return glm::quat(q.w, q.x, -q.y, -q.z);
}
// S * m * S: the right-hand S takes a point in our axes back to glTF's, m acts there, and the
// left-hand S mirrors the result. A translation of (2, 3, 4) comes out as (-2, 3, 4).
glm::mat4 MirrorMatrix(const glm::mat4& m) {
    glm::mat4 s = glm::mat4(1.0f);
    s[0][0] = -1.0f;
    return s * m * s;
}

// Reads one number of an accessor as a float. `normalized` maps the 8 and 16 bit integer types to
// [0, 1] or [-1, 1] and has no effect on floats and 32-bit integers. The wider types go through
// memcpy because `p` need not be aligned for them.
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
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // so it is clamped to -1.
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
    // The defaults matter to callers: a colour with three components gets alpha 1 from here, and a
    // scalar such as a key time arrives in x.
    out.assign(a.count, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // An accessor without data is no error; its elements keep the defaults set above.
    if (!a.data) return {};
    for (size_t i = 0; i < a.count; ++i) {
        // The stride, not the element size, leads to the next element, so attributes interleaved
        // in one buffer read correctly.
        const unsigned char* p = a.data + i * a.stride;
        for (int c = 0; c < a.components; ++c)
            out[i][c] = ReadComponent(p + c * size, a.componentType, normalized);
    }
    return {};
}

// Reads joints and indices into one flat array, `components` numbers per element: with 4
// components, number 1 of element 2 is at 2 * 4 + 1 = 9. Signed and float accessors are refused,
// as is a different component count, because callers index the array by that layout.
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
        // Copied out first, since the bytes need not be aligned for floats.
        std::memcpy(f, a.data + i * a.stride, sizeof f);
        out[i] = glm::make_mat4(f);  // both column-major
    }
    return {};
}

// Both the file's materials and the fallback for primitives without one are made here, so they
// share the same shader and outline.
std::shared_ptr<Material> ToonMaterial(std::string name, const glm::vec4& color) {
    auto mat = std::make_shared<Material>();
    mat->name = std::move(name);
    mat->shader = "Toon";
    mat->colors[MaterialProperty::kBaseColor] = color;
    mat->colors[MaterialProperty::kOutlineColor] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    mat->floats[MaterialProperty::kOutlineWidth] = 0.02f;
    return mat;
}

// Converts a decoded image of one to four channels, 8 or 16 bits each, to 8-bit RGBA. One channel
// is grey, two are grey and alpha, three are RGB and four are RGBA.
[[nodiscard]] std::string ConvertImage(const tinygltf::Image& image, Texture& out) {
    if (image.width <= 0 || image.height <= 0 || image.image.empty())
        return "cannot decode the image";
    int comps = image.component;
    int bytes = image.bits == 16 ? 2 : 1;
    size_t pixels = static_cast<size_t>(image.width) * image.height;
    // The loop below trusts these numbers for its indexing, so the buffer must hold every sample
    // they promise.
    if (comps < 1 || comps > 4 || image.image.size() < pixels * comps * bytes)
        return "the image has an unexpected layout";
    out.width = image.width;
    out.height = image.height;
    // Filling with 255 makes images without an alpha channel opaque.
    out.rgba.assign(pixels * 4, 255);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < comps; ++c) {
            // 16-bit samples are little-endian: the high byte is the second.
            uint8_t v = image.image[(i * comps + c) * bytes + (bytes - 1)];
            if (comps <= 2 && c == 0) {  // grey (and alpha)
                out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = v;
            } else {
                // With two channels the second is alpha and goes to slot 3; with three or four,
                // each channel keeps its own slot.
                out.rgba[i * 4 + (comps == 2 ? 3 : c)] = v;
            }
        }
    }
    return {};
}

// The state of one import. It holds references to the parsed file, the path and the target model,
// so it must not outlive them. `newIndex` is filled by Nodes, `materials` by Materials, and
// `images` has one slot per glTF image, so textures that use the same image share one Texture.
struct Importer {
    const tinygltf::Model& g;
    const std::string& path;
    Model& model;
    std::vector<int> newIndex;  // glTF node index -> ours
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> images;
    std::shared_ptr<Material> defaultMaterial;

    // The nodes and the animation channels both take their names from here. A clip finds its node
    // by name, so an unnamed node 7 has to be "Node7" in both places.
    std::string NodeName(int i) const {
        const std::string& n = g.nodes[i].name;
        return n.empty() ? fmt::format("Node{}", i) : n;
    }

    // Adds the nodes in the order OrderNodes gives and translates parent links to the new
    // positions. Mesh and skin numbers stay as in the file, because Meshes and Skins keep the
    // file's order.
    [[nodiscard]] std::string Nodes() {
        std::vector<int> order, parent;
        if (std::string e = OrderNodes(g, order, parent); !e.empty()) return e;
        // The inverse of `order`: for order {2, 0, 1} node 2 becomes 0, node 0 becomes 1 and node
        // 1 becomes 2. It is complete before the loop below, so a parent's new index is known
        // whenever its child is reached.
        newIndex.assign(g.nodes.size(), -1);
        for (size_t k = 0; k < order.size(); ++k)
            newIndex[order[k]] = static_cast<int>(k);
        for (int old : order) {
            const tinygltf::Node& src = g.nodes[old];
            Model::Node node;
            node.name = NodeName(old);
            node.parent = parent[old] < 0 ? -1 : newIndex[parent[old]];
            // A node has either a matrix or separate parts. The matrix is mirrored whole and then
            // taken apart: column 3 is the translation, the lengths of the other columns are the
            // scale, and what remains after dividing by the scale is the rotation.
            if (src.matrix.size() == 16) {
                glm::mat4 local = MirrorMatrix(glm::mat4(glm::make_mat4(src.matrix.data())));
                node.translation = glm::vec3(local[3]);
                for (int c = 0; c < 3; ++c)
                    node.scale[c] = glm::length(glm::vec3(local[c]));
                // Lengths are never negative, so a reflection would be lost and leave a matrix
                // that is no rotation. For diag(-2, 3, 4) the lengths are 2, 3, 4 and the
                // determinant is -24: the scale becomes (-2, 3, 4) and the rotation the identity.
                if (glm::determinant(glm::mat3(local)) < 0.0f) node.scale.x = -node.scale.x;
                glm::mat3 r;
                // An axis scaled to zero has no direction left; the test avoids dividing by zero.
                for (int c = 0; c < 3; ++c)
                    r[c] = node.scale[c] != 0.0f ? glm::vec3(local[c]) / node.scale[c]
                                                 : glm::vec3(0.0f);
                node.rotation = glm::normalize(glm::quat_cast(r));
            } else {
                if (src.translation.size() == 3)
                    node.translation = MirrorVector(
                        glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
                // glTF stores x, y, z, w, but the glm::quat constructor takes w first.
                if (src.rotation.size() == 4)
                    node.rotation = MirrorRotation(glm::quat(
                        static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                        static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
                // Scale needs no mirroring: S * diag(x, y, z) * S is the same diagonal.
                if (src.scale.size() == 3)
                    node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            // Only the upper bound is an error; a negative number means that the node has no mesh,
            // and the same goes for the skin.
            if (src.mesh >= static_cast<int>(g.meshes.size()))
                return fmt::format("node '{}' uses mesh {} that does not exist", node.name,
                                   src.mesh);
            if (src.skin >= static_cast<int>(g.skins.size()))
                return fmt::format("node '{}' uses skin {} that does not exist", node.name,
                                   src.skin);
            node.mesh = src.mesh;
            // A skin deforms the node's mesh, so without a mesh it is dropped.
            node.skin = src.mesh >= 0 ? src.skin : -1;
            model.nodes.push_back(std::move(node));
        }
        return {};
    }

    // Makes one material per glTF material, in the same order, since primitives refer to them by
    // number. The base colour factor and base colour texture are the values taken over; a missing
    // factor counts as white.
    [[nodiscard]] std::string Materials() {
        // The slots are filled by TextureAt on first use, so an image that no base colour texture
        // needs is never converted.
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

    // Follows a texture number to its image and returns the shared Texture for it, converting the
    // image the first time. `index` must not be negative, which the caller checks.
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
            // Without a valid sampler the texture keeps the default `repeat` of Texture.
            if (t.sampler >= 0 && t.sampler < static_cast<int>(g.samplers.size()))
                tex->repeat = g.samplers[t.sampler].wrapS == TINYGLTF_TEXTURE_WRAP_REPEAT;
            // Stored only after the conversion succeeded, so a filled slot holds a complete
            // texture.
            images[t.source] = std::move(tex);
        }
        out = images[t.source];
        return {};
    }

    // Meshes keep the file's numbering, which Model::Node::mesh relies on. `meshes` and
    // `meshMaterials` run in parallel: entry i of the second lists the materials for the submeshes
    // of mesh i.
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

    // Joins the primitives of a glTF mesh into shared vertex and index arrays, with one submesh
    // and one entry in `mats` per primitive. Each primitive is read and checked in full before its
    // vertices and indices are appended.
    [[nodiscard]] std::string MeshData(const tinygltf::Mesh& src, Mesh& mesh,
                                       std::vector<std::shared_ptr<Material>>& mats) {
        auto has = [&](const char* attribute) {
            for (auto& p : src.primitives)
                if (p.attributes.count(attribute)) return true;
            return false;
        };
        // Asked of the whole mesh, not per primitive: each vertex array must be empty or as long
        // as `positions`. If one primitive has colours and another with 3 vertices has none, those
        // 3 are filled with white.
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
            // The positions set the vertex count that the primitive's other attributes must match.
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
                // A primitive without weights or joints in a skinned mesh gets the fallback: full
                // weight on the first joint, or joint 0 for all four.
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
                // Without indices the vertices are used in order, so write that order out as 0, 1,
                // 2 and so on; later code then has one case to handle.
                idx.resize(count);
                for (size_t k = 0; k < count; ++k)
                    idx[k] = static_cast<uint32_t>(k);
            }
            if (idx.size() % 3 != 0) return where("the index count is not a multiple of 3");
            // Checked against this primitive's own count, before `base` is added. Afterwards a bad
            // index could land unnoticed on a vertex of another primitive.
            for (uint32_t k : idx)
                if (k >= count) return where(fmt::format("index {} past {} vertices", k, count));

            // Taken before this primitive's vertices are appended. If the mesh already has 4
            // vertices, index 2 of this primitive becomes 6.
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
            // Needs `materials` filled, so Materials has to run before Meshes.
            if (p.material >= static_cast<int>(materials.size()))
                return where(fmt::format("material {} does not exist", p.material));
            if (p.material >= 0) {
                mats.push_back(materials[p.material]);
            } else {
                // Made at the first primitive without a material, then shared by the others in
                // this import.
                if (!defaultMaterial) defaultMaterial = ToonMaterial("Default", glm::vec4(1.0f));
                mats.push_back(defaultMaterial);
            }
        }
        if (!mesh.positions.empty()) {
            // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies
            // away from it.
            mesh.boundsMin = mesh.boundsMax = mesh.positions.front();
            for (const glm::vec3& p : mesh.positions) {
                mesh.boundsMin = glm::min(mesh.boundsMin, p);
                mesh.boundsMax = glm::max(mesh.boundsMax, p);
            }
        }
        // Done last because it works on the finished mesh. If just some primitives have normals,
        // nothing is recalculated and the others keep the upward fallback.
        if (!normals) mesh.RecalculateNormals();
        return {};
    }

    // Joints are translated to our node numbers through `newIndex` but stay in the skin's order,
    // because the joint numbers in the vertices are positions in this list.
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
                // Spare matrices are accepted and cut off below; too few would leave joints
                // without one.
                if (m.size() < skin.joints.size())
                    return fmt::format("skin {}: {} inverse bind matrices for {} joints", i,
                                       m.size(), skin.joints.size());
                m.resize(skin.joints.size());
                // The bind matrices must be mirrored like the nodes and vertices, or the mesh
                // would not sit at its joints.
                for (glm::mat4& x : m)
                    x = MirrorMatrix(x);
                skin.inverseBindMatrices = std::move(m);
            } else {
                // No matrices in the file means identity for each joint.
                skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
            }
            model.skins.push_back(std::move(skin));
        }
        return {};
    }

    /// Every vertex's joints must be among the joints of the skin it is drawn with.
    [[nodiscard]] std::string JointIndices() {
        // Goes by node, since the pairing of a mesh with a skin is made there and one mesh may be
        // drawn with several skins. With 2 joints the numbers 0 and 1 pass and 2 fails, whatever
        // its weight. A mesh without joints passes.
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

    // Makes one clip per glTF animation. The name given here is what AnimationClip::LoadAsset
    // looks for after the '#', and unnamed animations are called "Animation0" and so on by their
    // number.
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
                // ChannelData leaves `node` empty just for this case, as NodeName never returns an
                // empty name.
                if (channel.node.empty()) continue;  // morph weights: not animated here
                // Key times ascend, so the last is the channel's end; channels ending at 1.5 and
                // 2.0 give a length of 2.0.
                if (!channel.times.empty())
                    clip->length = std::max(clip->length, channel.times.back());
                clip->channels.push_back(std::move(channel));
            }
            model.clips.push_back(std::move(clip));
        }
        return {};
    }

    // Reads one channel's keys into `out`, in our axes and in the layout that
    // AnimationClip::Channel::Sample expects. A channel for morph weights returns success with
    // `out` untouched.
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
        // A missing interpolation counts as linear.
        if (!cubic && s.interpolation != "LINEAR" && s.interpolation != "STEP" &&
            !s.interpolation.empty())
            return fmt::format("unknown interpolation '{}'", s.interpolation);
        out.step = s.interpolation == "STEP";
        std::vector<glm::vec4> times, values;
        if (std::string e = ReadVectors(g, s.input, false, times); !e.empty()) return e;
        if (std::string e = ReadVectors(g, s.output, true, values); !e.empty()) return e;
        // A cubic key stores three values: in-tangent, value, out-tangent. Two keys therefore need
        // 6 values, and the value of key 1 is at 1 * 3 + 1 = 4.
        size_t perKey = cubic ? 3 : 1;
        if (values.size() != times.size() * perKey)
            return fmt::format("sampler {} has {} keys and {} values", c.sampler, times.size(),
                               values.size());
        for (size_t k = 0; k < times.size(); ++k) {
            // Sample searches the times by bisection, which needs them in order. Equal neighbours
            // are allowed.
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
                // Scale is not mirrored; w is unused here and cleared of the 1 that ReadVectors
                // puts there.
                v.w = 0.0f;
            }
            out.values.push_back(v);
        }
        out.node = NodeName(c.target_node);
        return {};
    }
};

}  // namespace

// Fills `out` from the file's bytes and returns an empty string, or an error. `out` should come in
// empty, since the steps append to it while parent, mesh and skin numbers count from 0. After an
// error it keeps what the earlier steps added, so it should not be used.
std::string ImportGlb(const std::vector<unsigned char>& bytes, const std::string& assetPath,
                      Model& out) {
    if (std::string e = gltf::CheckContainer(bytes); !e.empty()) return e;
    try {
        tinygltf::Model g;
        if (std::string e = gltf::LoadChecked(bytes, g); !e.empty()) return e;
        Importer importer{g, assetPath, out, {}, {}, {}, nullptr};
        // Nodes comes before Skins for `newIndex`, Materials before Meshes for `materials`, and
        // JointIndices after all the lists it compares. A step added here must come after those
        // whose results it reads.
        for (auto step : {&Importer::Nodes, &Importer::Materials, &Importer::Meshes,
                          &Importer::Skins, &Importer::JointIndices, &Importer::Animations}) {
            if (std::string e = (importer.*step)(); !e.empty()) return e;
        }
    } catch (const std::exception& e) {
        // tinygltf throws on some malformed files (an empty buffer, say).
        return gltf::OneLine(std::string("cannot read the glTF data: ") + e.what());
    }
    return {};
}

}  // namespace engine

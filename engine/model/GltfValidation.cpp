// tinygltf is compiled here and nowhere else.
#define TINYGLTF_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/model/GltfValidation.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/reflect/JsonText.h"

namespace engine::gltf {
namespace {

/// Whether `length` bytes from `offset` lie within `size` (no overflow on the way).
[[nodiscard]] bool Within(size_t offset, size_t length, size_t size) {
    // The sum offset + length is never formed, since numbers from a file could wrap it round. The
    // first test keeps size - offset from going below zero, so the order of the two matters.
    return offset <= size && length <= size - offset;
}

/// Whether `count` elements of `elementSize` bytes, `stride` apart from
/// `offset`, lie within a view of `viewLength` bytes.
[[nodiscard]] bool Fits(size_t offset, size_t count, size_t stride, size_t elementSize,
                        size_t viewLength) {
    // An empty accessor needs only its offset inside the view. For the rest, this makes the
    // subtraction on the next line safe from wrapping.
    if (!Within(offset, count == 0 ? 0 : elementSize, viewLength)) return false;
    // The last element needs elementSize bytes, not a whole stride, and dividing avoids an
    // overflowing count * stride. With a view of 100 bytes, offset 4, stride 16 and elements of
    // 12, (100 - 4 - 12) / 16 is 5, so 6 elements fit (the last ends at byte 96) and 7 do not. The
    // stride must not be 0, which Locate sees to.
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

// Little-endian whatever the host is: 02 00 00 00 gives 2. Each byte is widened to unsigned before
// its shift, because a plain int would be shifted into its sign bit by 24. The caller makes sure
// that four bytes are there.
uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

/// Images that lie in buffer views wait until the views are checked (tinygltf
/// would hand the decoder whatever offset and length a file claims); images in
/// data URIs arrive as their own decoded bytes and are decoded at once.
bool LoadImageLater(tinygltf::Image* image, int index, std::string* err, std::string* warn,
                    int width, int height, const unsigned char* bytes, int size, void*) {
    // Returning true lets tinygltf carry on with the image still undecoded; DecodeImages finds it
    // again by its bufferView.
    if (image->bufferView >= 0) return true;
    return tinygltf::LoadImageData(image, index, err, warn, width, height, bytes, size, nullptr);
}

/// tinygltf's file access for a buffer whose uri names a file: a model may name
/// any path ("../../secret", "/proc/..."), so nothing is read and the first
/// name is kept for the refusal. Every asset read goes through ReadAssetBytes.
struct NoFiles {
    // Doubles as the flag LoadChecked tests: not empty means that an outside file was asked for.
    std::string named;

    // Answering yes keeps tinygltf from stopping at a missing file, so that it goes on to Read,
    // where the path is recorded.
    static bool Exists(const std::string&, void*) { return true; }
    static std::string Expand(const std::string& path, void*) { return path; }
    static bool Read(std::vector<unsigned char>*, std::string* err, const std::string& path,
                     void* self) {
        // `self` is the NoFiles object whose address LoadChecked passes as the last member of the
        // callbacks.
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
    // The sign is tested before the size, so the -1 that tinygltf uses for "none" counts as not
    // existing. Where a reference is optional, the checks below let -1 through themselves.
    auto has = [](auto& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size());
    };
    // Views come first because the image check and DecodeImages rely on them.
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
        // A stride of 0 means tightly packed, and Locate puts the element size in its place.
        // Otherwise glTF allows multiples of 4 from 4 to 252.
        if (v.byteStride != 0 && (v.byteStride < 4 || v.byteStride > 252 || v.byteStride % 4))
            return fmt::format("buffer view {}: byte stride {}", i, v.byteStride);
    }
    for (size_t i = 0; i < g.accessors.size(); ++i) {
        const tinygltf::Accessor& a = g.accessors[i];
        if (a.sparse.isSparse) continue;  // refused where it is used
        AccessorData data;
        // Only the verdict counts here; the located data is dropped.
        if (std::string e = Locate(g, static_cast<int>(i), data); !e.empty()) return e;
    }
    for (size_t i = 0; i < g.images.size(); ++i) {
        const tinygltf::Image& image = g.images[i];
        if (image.bufferView == -1) continue;
        if (!has(g.bufferViews, image.bufferView))
            return fmt::format("image {}: buffer view {} does not exist", i, image.bufferView);
        // DecodeImages passes the length to stb_image as an int, so a longer view would not
        // survive the cast.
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
            // Spare matrices are accepted, missing ones are not: 20 matrices for 18 joints pass,
            // 17 are refused.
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
            // An index of -1 marks a primitive drawn without indices, which is valid.
            if (prim.indices != -1 && !has(g.accessors, prim.indices))
                return fmt::format("mesh {} primitive {}: index accessor {} does not exist", i, p,
                                   prim.indices);
        }
    }
    return {};
}

/// Decodes the images that lie in buffer views, once those are checked.
std::string DecodeImages(tinygltf::Model& g) {
    // Views and buffers are indexed here without any test, so CheckEntries must have passed on
    // this same model.
    for (size_t i = 0; i < g.images.size(); ++i) {
        tinygltf::Image& image = g.images[i];
        if (image.bufferView < 0) continue;
        const tinygltf::BufferView& v = g.bufferViews[image.bufferView];
        const unsigned char* data = g.buffers[v.buffer].data.data() + v.byteOffset;
        int size = static_cast<int>(v.byteLength);
        int w = 0, h = 0, comp = 0;
        // Reads only the image's header for its size, so that an oversized picture is refused
        // before memory for its pixels is taken. A side of 8192 passes, 8193 does not.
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

}  // namespace

// Trailing newlines and spaces go first, so that a message ending in a newline does not end in ";
// ". For example "a\nb\n" becomes "a; b".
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

// Types that tinygltf knows but glTF accessors do not use, such as double, also end up at 0, which
// Locate turns into a refusal.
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

// Works out the element layout first, then checks the view against its buffer and the accessor
// against its view. Indices are tested here again, so it does not depend on CheckEntries having
// run. `out` may be partly filled when an error is returned.
[[nodiscard]] std::string Locate(const tinygltf::Model& m, int index, AccessorData& out) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        return fmt::format("accessor {} does not exist", index);
    const tinygltf::Accessor& a = m.accessors[index];
    if (a.sparse.isSparse) return fmt::format("accessor {} is sparse (not supported)", index);
    out.count = a.count;
    out.componentType = a.componentType;
    // tinygltf gives -1 for a type it does not know, so the sign must be tested below before the
    // cast to size_t.
    out.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    out.normalized = a.normalized;
    size_t componentSize = ComponentSize(a.componentType);
    if (componentSize == 0 || out.components <= 0)
        return fmt::format("accessor {} has an unknown component type", index);
    size_t elementSize = componentSize * static_cast<size_t>(out.components);
    // `data` and `stride` are not written on this path, so `out` must come in freshly made for
    // nullptr to mean zeros. With no buffer to measure the count against, a fixed limit of
    // 16777216 elements stands in.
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
    // Packed elements follow each other directly: three floats give a stride of 12.
    out.stride = v.byteStride ? v.byteStride : elementSize;
    // Both tests are needed: Fits knows only the view's length, and Within ties the view to bytes
    // that exist.
    if (!Within(v.byteOffset, v.byteLength, b.data.size()) ||
        !Fits(a.byteOffset, out.count, out.stride, elementSize, v.byteLength))
        return fmt::format("accessor {} reaches past the end of its buffer", index);
    // The accessor's offset counts from the start of its view: a view at 100 and an accessor at 12
    // give byte 112. The pointer leads into the model's own buffer, so it lasts only as long as
    // that data is left in place.
    out.data = b.data.data() + v.byteOffset + a.byteOffset;
    return {};
}

// Records each node's parent, then walks down from the nodes without one. `parent` is indexed by
// old node number, as the file has it. An empty file gives an empty order and no error.
[[nodiscard]] std::string OrderNodes(const tinygltf::Model& m, std::vector<int>& order,
                                     std::vector<int>& parent) {
    size_t n = m.nodes.size();
    parent.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        for (int child : m.nodes[i].children) {
            if (child < 0 || child >= static_cast<int>(n))
                return fmt::format("node {} has a child {} that does not exist", i, child);
            // Also catches a child listed twice by the same node, and a node that lists itself.
            if (parent[child] != -1 || child == static_cast<int>(i))
                return fmt::format("node {} has more than one parent", child);
            parent[child] = static_cast<int>(i);
        }
    }
    order.clear();
    // Depth first without recursion: a file decides how deep the tree goes.
    std::vector<std::pair<int, int>> stack;  // node, depth
    // Pushed from last to first, so that the lowest root is popped first; children are pushed the
    // same way to keep their file order.
    for (size_t root = n; root-- > 0;)
        if (parent[root] == -1) stack.emplace_back(static_cast<int>(root), 1);
    while (!stack.empty()) {
        auto [i, depth] = stack.back();
        stack.pop_back();
        // Roots are at depth 1, so a chain of 256 nodes passes and the 257th is refused.
        if (depth > kMaxNodeDepth)
            return fmt::format("node {} is more than {} levels deep", i, kMaxNodeDepth);
        order.push_back(i);
        const auto& children = m.nodes[i].children;
        for (size_t c = children.size(); c-- > 0;)
            stack.emplace_back(children[c], depth + 1);
    }
    // With one parent at most, nodes on a cycle have no root above them, so the walk never enters
    // the cycle and still ends. If node 0 holds 1 and 1 holds 0, there is no root, and 0 of 2
    // nodes are in the order.
    if (order.size() != n) return "the node tree has a cycle";
    return {};
}

// Layout: magic, version and total length take 12 bytes, then the JSON chunk's length at 12, its
// type at 16 and its text from 20. After these size tests the fixed reads up to byte 20 are in
// range.
std::string CheckContainer(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0)
        return "not a glTF binary file";
    if (bytes.size() < 20) return "the file is cut short (no JSON chunk)";
    if (ReadU32(bytes.data() + 4) != 2)
        return fmt::format("glTF binary version {} (only 2 is read)", ReadU32(bytes.data() + 4));
    size_t length = ReadU32(bytes.data() + 8);
    // From here on the claimed length is the limit, not the size of the vector, so bytes after it
    // are left out of the checks.
    if (length > bytes.size())
        return fmt::format("the header claims {} bytes, the file has {}", length, bytes.size());
    size_t jsonLength = ReadU32(bytes.data() + 12);
    if (ReadU32(bytes.data() + 16) != 0x4E4F534A) return "the first chunk is not JSON";
    if (!Within(20, jsonLength, length)) return "the JSON chunk reaches past the end of the file";
    std::string_view json(reinterpret_cast<const char*>(bytes.data()) + 20, jsonLength);
    // The depth is measured on the raw text, before tinygltf parses it.
    if (JsonNestingDepth(json) > kMaxJsonDepth)
        return fmt::format("the JSON nests deeper than {} levels", kMaxJsonDepth);
    size_t at = 20 + jsonLength;
    // The BIN chunk is optional. With 100 bytes of JSON, `at` is 120: a length of 120 ends here,
    // while 124 is refused below for lack of room for an 8-byte chunk header.
    if (at == length) return {};
    if (!Within(at, 8, length)) return "the BIN chunk header reaches past the end of the file";
    size_t binLength = ReadU32(bytes.data() + at);
    if (ReadU32(bytes.data() + at + 4) != 0x004E4942) return "the second chunk is not BIN";
    if (!Within(at + 8, binLength, length)) return "the BIN chunk reaches past the end of the file";
    return {};
}

// Runs in a fixed order: parse with decoding held back, refuse outside files, check the entries,
// decode. Nothing is caught here, so an exception from tinygltf reaches the caller, and `g` may be
// partly filled after an error.
std::string LoadChecked(const std::vector<unsigned char>& bytes, tinygltf::Model& g) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(LoadImageLater, nullptr);
    NoFiles files;
    // The callbacks hold a pointer to `files`, which must stay alive until loading has finished.
    loader.SetFsCallbacks(
        {&NoFiles::Exists, &NoFiles::Expand, &NoFiles::Read, &NoFiles::Write, &files});
    std::string error, warning;
    bool ok = loader.LoadBinaryFromMemory(&g, &error, &warning, bytes.data(),
                                          static_cast<unsigned int>(bytes.size()));
    // Looked at before `ok`, because the failed read would otherwise surface as tinygltf's own
    // message instead of naming the file.
    if (!files.named.empty())
        return OneLine(fmt::format(
            "a buffer names the outside file '{}'; a .glb must carry its own data", files.named));
    if (!ok) return OneLine(error.empty() ? "cannot read the glTF data" : error);
    if (std::string e = CheckEntries(g); !e.empty()) return e;
    return DecodeImages(g);
}

}  // namespace engine::gltf

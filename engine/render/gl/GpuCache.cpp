#include "engine/render/gl/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/model/Mesh.h"
#include "engine/model/Texture.h"
#include "engine/render/gl/Shaders.h"

namespace engine {
namespace {

template <class T>
GLuint Upload(GLenum target, const std::vector<T>& data) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
    return buffer;
}

/// Normals averaged over vertices that share a position, so that the outline
/// of a hard-edged shape (a cube's split corners) stays closed.
std::vector<glm::vec3> SmoothNormals(const std::vector<glm::vec3>& positions,
                                     const std::vector<glm::vec3>& normals) {
    struct Key {
        int x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    auto key = [](const glm::vec3& p) {
        return Key{static_cast<int>(std::lround(p.x * 1e4f)),
                   static_cast<int>(std::lround(p.y * 1e4f)),
                   static_cast<int>(std::lround(p.z * 1e4f))};
    };
    std::map<Key, glm::vec3> sums;
    for (size_t i = 0; i < positions.size(); ++i)
        sums[key(positions[i])] += normals[i];
    std::vector<glm::vec3> out(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        glm::vec3 s = sums[key(positions[i])];
        float len = glm::length(s);
        out[i] = len > 1e-6f ? s / len : normals[i];
    }
    return out;
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

/// Halfway from a to b as the GL driver's 8-bit filter rounds it (to the
/// nearer, halves towards b).
int Midway(int a, int b) {
    return a + ((b - a + 1) >> 1);
}

/// The next mip level of a square RGBA8 image whose side is a power of two
/// above 1: each texel the 2x2 block under it, blended across then down as
/// the driver's mipmap blit blends it (so the levels are the same bytes).
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& src, int side) {
    const int half = side / 2;
    const size_t row = static_cast<size_t>(side) * 4;
    std::vector<uint8_t> out(static_cast<size_t>(half) * half * 4);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const uint8_t* p = &src[static_cast<size_t>(y) * 2 * row + static_cast<size_t>(x) * 8];
            uint8_t* q = &out[(static_cast<size_t>(y) * half + x) * 4];
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<uint8_t>(
                    Midway(Midway(p[c], p[c + 4]), Midway(p[c + row], p[c + row + 4])));
        }
    return out;
}

/// The per-joint boxes of a skinned mesh, read the way the vertex shader reads
/// the weights: a vertex whose weights add up to almost nothing stays put,
/// any other moves with each joint it has a weight on.
void SkinBounds(const Mesh& m, GpuMesh& gm) {
    constexpr float kUnweighted = 1e-4f;  // the shader's own threshold
    gm.jointBounds.assign(gm.jointCount, Bounds{});
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec4& w = m.weights[i];
        if (w.x < 0.0f || w.y < 0.0f || w.z < 0.0f || w.w < 0.0f) gm.unbounded = true;
        // The GPU adds the weights in its own order: a vertex near the
        // threshold (or with a weight that is not a number) counts both ways.
        float total = w.x + w.y + w.z + w.w;
        if (!(total > 2.0f * kUnweighted)) gm.unweightedBounds.Add(m.positions[i]);
        if (!(total <= 0.5f * kUnweighted))
            for (int k = 0; k < 4; ++k)
                if (w[k] != 0.0f) gm.jointBounds[m.joints[i][k]].Add(m.positions[i]);
    }
}

}  // namespace

GpuCache::GpuCache(World& w)
    : world(w), appliedMipLimit(w.app.textureMipLimit), white(Texture::Solid(255, 255, 255)) {}

GpuCache::~GpuCache() {
    Release();
}

void GpuCache::Release() {
    for (auto& [key, gm] : meshes) {
        glDeleteVertexArrays(1, &gm.vao);
        glDeleteBuffers(static_cast<GLsizei>(gm.buffers.size()), gm.buffers.data());
    }
    for (auto* copies : {&textures, &uiTextures})
        for (auto& [key, gt] : *copies)
            glDeleteTextures(1, &gt.id);
    meshes.clear();
    textures.clear();
    uiTextures.clear();
}

const GpuMesh* GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gm = meshes[mesh.get()];
    if (gm.source.lock() == mesh && gm.version == mesh->version) return gm.usable ? &gm : nullptr;
    // New, changed, or a new mesh at the address of a freed one: upload again.
    if (gm.vao) glDeleteVertexArrays(1, &gm.vao);
    if (!gm.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(gm.buffers.size()), gm.buffers.data());
    gm = GpuMesh{};
    gm.source = mesh;
    gm.version = mesh->version;

    const Mesh& m = *mesh;
    size_t n = m.positions.size();
    std::string broken;
    if (n == 0 || m.indices.empty()) broken = "no triangles";
    for (uint32_t i : m.indices)
        if (i >= n) {
            broken = "an index points past the last vertex";
            break;
        }
    if (!broken.empty()) {
        if (!m.indices.empty() || n != 0)
            Log::Error("RenderSystem: mesh '" + m.name + "' is not drawn: " + broken);
        return nullptr;
    }
    std::vector<glm::vec3> normals = m.normals;
    if (normals.size() != n) {
        Mesh copy;
        copy.positions = m.positions;
        copy.indices = m.indices;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }

    for (const glm::vec3& p : m.positions)
        gm.bounds.Add(p);

    glGenVertexArrays(1, &gm.vao);
    glBindVertexArray(gm.vao);
    auto attribute = [&](GLuint slot, GLuint buffer, int size) {
        gm.buffers.push_back(buffer);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(kSlotPosition, Upload(GL_ARRAY_BUFFER, m.positions), 3);
    attribute(kSlotNormal, Upload(GL_ARRAY_BUFFER, normals), 3);
    attribute(kSlotSmoothNormal, Upload(GL_ARRAY_BUFFER, SmoothNormals(m.positions, normals)), 3);
    if (m.uvs.size() == n) attribute(kSlotUv, Upload(GL_ARRAY_BUFFER, m.uvs), 2);
    if (m.colors.size() == n) attribute(kSlotColor, Upload(GL_ARRAY_BUFFER, m.colors), 4);
    if (m.joints.size() == n && m.weights.size() == n) {
        gm.skinned = true;
        for (const glm::uvec4& j : m.joints)
            gm.jointCount = std::max({gm.jointCount, j.x + 1, j.y + 1, j.z + 1, j.w + 1});
        if (gm.jointCount > static_cast<uint32_t>(kMaxJoints)) {
            Log::Warningf(
                "RenderSystem: mesh '{}' uses {} joints, more than the {} drawn; it is drawn "
                "unskinned",
                m.name, gm.jointCount, kMaxJoints);
            gm.skinned = false;
        }
        if (gm.skinned) SkinBounds(m, gm);
        gm.buffers.push_back(Upload(GL_ARRAY_BUFFER, m.joints));
        glEnableVertexAttribArray(kSlotJoints);
        glVertexAttribIPointer(kSlotJoints, 4, GL_UNSIGNED_INT, 0, nullptr);
        attribute(kSlotWeights, Upload(GL_ARRAY_BUFFER, m.weights), 4);
    }
    gm.buffers.push_back(Upload(GL_ELEMENT_ARRAY_BUFFER, m.indices));
    gm.indexCount = static_cast<uint32_t>(m.indices.size());
    glBindVertexArray(0);
    gm.usable = true;
    return &gm;
}

GLuint GpuCache::TextureFor(const std::shared_ptr<Texture>& texture, TextureUse use) {
    const std::shared_ptr<Texture>& t = texture ? texture : white;
    GpuTexture& gt = TexturesFor(use)[t.get()];
    if (gt.id && gt.source.lock() == t && gt.version == t->version) return gt.id;
    if (gt.id) glDeleteTextures(1, &gt.id);
    gt = GpuTexture{};
    gt.source = t;
    gt.version = t->version;
    gt.use = use;
    glGenTextures(1, &gt.id);
    glBindTexture(GL_TEXTURE_2D, gt.id);
    bool valid = t->width > 0 && t->height > 0 &&
                 t->rgba.size() >= static_cast<size_t>(t->width) * t->height * 4;
    static const uint8_t magenta[4] = {255, 0, 255, 255};
    int w = valid ? t->width : 1, h = valid ? t->height : 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Square power-of-two mips (every texture the game ships) are made here:
    // the driver's glGenerateMipmap is a blit per level, and a software one
    // (llvmpipe) compiles its blit shaders on the first, which cost the first
    // frame to draw a new texture tens of milliseconds. The storage for every
    // level is made at once, so the driver never reshapes it level by level.
    // Other shapes are left to the driver.
    const bool ownMips = use == TextureUse::Scene && valid && w == h && PowerOfTwo(w) && w > 1;
    if (ownMips) {
        const int levels = static_cast<int>(std::lround(std::log2(static_cast<float>(w)))) + 1;
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
        std::vector<uint8_t> level = HalfSize(t->rgba, w);
        for (int side = w / 2, n = 1;; side /= 2, ++n) {
            glTexSubImage2D(GL_TEXTURE_2D, n, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE,
                            level.data());
            if (side == 1) break;
            level = HalfSize(level, side);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     valid ? t->rgba.data() : magenta);
    }
    if (use == TextureUse::Scene) {
        if (!ownMips) glGenerateMipmap(GL_TEXTURE_2D);
        gt.maxLevel = static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(w, h)))));
        gt.baseLevel = std::clamp(world.app.textureMipLimit, 0, gt.maxLevel);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, gt.maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, gt.baseLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    use == TextureUse::Scene ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = t->repeat && use == TextureUse::Scene ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gt.id;
}

void GpuCache::ApplyMipLimit() {
    if (world.app.textureMipLimit == appliedMipLimit) return;
    appliedMipLimit = world.app.textureMipLimit;
    for (auto& [key, gt] : textures) {
        gt.baseLevel = std::clamp(appliedMipLimit, 0, gt.maxLevel);
        glBindTexture(GL_TEXTURE_2D, gt.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, gt.baseLevel);
    }
}

void GpuCache::SweepExpired() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            if (!it->second.buffers.empty())
                glDeleteBuffers(static_cast<GLsizei>(it->second.buffers.size()),
                                it->second.buffers.data());
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* copies : {&textures, &uiTextures})
        for (auto it = copies->begin(); it != copies->end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = copies->erase(it);
            } else {
                ++it;
            }
        }
}

const GpuTexture* GpuCache::Copy(const std::shared_ptr<Texture>& texture, TextureUse use) const {
    const auto& copies = TexturesFor(use);
    auto it = copies.find(texture.get());
    if (it == copies.end() || it->second.source.lock() != texture) return nullptr;
    return &it->second;
}

int GpuCache::TextureBaseLevel(const std::shared_ptr<Texture>& texture, TextureUse use) const {
    const GpuTexture* copy = Copy(texture, use);
    if (!copy) return -1;
    GLint level = -1;
    glBindTexture(GL_TEXTURE_2D, copy->id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &level);
    return level;
}

int GpuCache::TextureLevelCount(const std::shared_ptr<Texture>& texture, TextureUse use) const {
    const GpuTexture* copy = Copy(texture, use);
    return copy ? copy->maxLevel + 1 : 0;
}

}  // namespace engine

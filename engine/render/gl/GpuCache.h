// The GPU copies of the CPU assets a frame draws: each mesh's vertex arrays and
// each texture, keyed by the asset (and, for textures, by what draws them) and
// rebuilt when its version changes (or a new asset takes a freed one's address).
// Scene textures get mipmaps and the global mip limit; UI sprites get neither,
// as they are drawn near their own size and a coarser level only blurs them.
// Copies whose asset has gone are freed by SweepExpired. Needs the GL context
// current whenever it is called.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/TextureUse.h"

namespace engine {

struct Mesh;
struct Texture;

/// A mesh's GPU copy. Buffers follow the CPU mesh's version. The bounds are
/// taken from the uploaded data, so culling never needs the CPU mesh again.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    int version = -1;
    bool usable = false;  ///< false: the mesh data is broken (logged once), nothing is drawn
    bool skinned = false;
    uint32_t jointCount = 0;  ///< highest joint index used, plus one
    GLuint vao = 0;
    std::vector<GLuint> buffers;
    uint32_t indexCount = 0;  ///< indices uploaded
    Bounds bounds;            ///< every vertex, in the mesh's own space
    /// Skinned meshes: per joint, the bind-pose box of the vertices it moves
    /// (a skinned vertex is a weighted mean of its joints' matrices applied to
    /// it, so it stays inside the union of these boxes each moved by its
    /// joint's matrix).
    std::vector<Bounds> jointBounds;
    /// Skinned meshes: the vertices with no weight, which the shader leaves
    /// where they are.
    Bounds unweightedBounds;
    /// A negative weight pushes a vertex outside its joints' boxes: never culled.
    bool unbounded = false;
};

/// A texture's GPU copy: with its mipmaps for the scene, level 0 alone for the UI.
struct GpuTexture {
    std::weak_ptr<Texture> source;
    int version = -1;
    GLuint id = 0;
    int maxLevel = 0;
    int baseLevel = 0;
    TextureUse use = TextureUse::Scene;
};

class GpuCache {
  public:
    explicit GpuCache(World& world);
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The mesh's vertex arrays, uploaded when new or changed; nullptr when
    /// its data is broken (said once in the log).
    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    /// The texture's GL name for this use, uploaded when new or changed; a null
    /// texture is plain white.
    GLuint TextureFor(const std::shared_ptr<Texture>& texture, TextureUse use = TextureUse::Scene);
    /// Moves every scene texture's finest level to the application's mip limit
    /// when it changed; UI copies stay at level 0.
    void ApplyMipLimit();
    /// Frees the copies of assets that have gone.
    void SweepExpired();
    /// The finest mip level the texture's copy for this use samples, or -1 when it has none.
    int TextureBaseLevel(const std::shared_ptr<Texture>& texture,
                         TextureUse use = TextureUse::Scene) const;
    /// The number of mip levels the texture's copy for this use holds, or 0 when it has none.
    int TextureLevelCount(const std::shared_ptr<Texture>& texture,
                          TextureUse use = TextureUse::Scene) const;
    /// Frees every copy (before the GL context goes).
    void Release();

  private:
    World& world;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    /// One map per use: a texture both the scene and the UI draw has two copies.
    std::unordered_map<const Texture*, GpuTexture> textures, uiTextures;
    std::unordered_map<const Texture*, GpuTexture>& TexturesFor(TextureUse use) {
        return use == TextureUse::Ui ? uiTextures : textures;
    }
    const std::unordered_map<const Texture*, GpuTexture>& TexturesFor(TextureUse use) const {
        return use == TextureUse::Ui ? uiTextures : textures;
    }
    const GpuTexture* Copy(const std::shared_ptr<Texture>& texture, TextureUse use) const;
    int appliedMipLimit = 0;
    std::shared_ptr<Texture> white;
};

}  // namespace engine

// The 3D pass: clears the frame to the sky colour, then draws every enabled
// mesh renderer and skinned mesh renderer on an active object from the main
// camera, lit by the main light, each toon material with its outline.
//
// Renderers whose box lies outside the view are left out (a skinned mesh's
// box follows its pose), and so are outlines whose box, grown by the outline's
// width, does. Every draw is opaque and depth-tested, so the renderers are
// sorted by program, texture and mesh to change state less often; each
// renderer's own draws (each sub-mesh's body, then its rim) keep their order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/SceneDrawCounts.h"
#include "engine/render/gl/ShaderPrograms.h"

namespace engine {

class Frustum;
class GpuCache;
class Material;
class Renderer;
struct GpuMesh;
struct Mesh;

class ScenePass {
  public:
    ScenePass(GpuCache& gpuCache, ShaderPrograms& shaderPrograms)
        : cache(gpuCache), programs(shaderPrograms) {}

    /// Draws into the bound frame buffer, `width` x `height` pixels.
    void Draw(int width, int height);

    /// What the last Draw drew and left out.
    const SceneDrawCounts& counts() const { return lastCounts; }

  private:
    /// Where one renderer is this frame.
    struct Placed {
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        size_t firstJoint = 0, jointCount = 0;  ///< into `joints`; 0: not skinned
        size_t firstItem = 0, itemCount = 0;    ///< its draws in `items`
    };
    /// One sub-mesh drawn with one program.
    struct Item {
        const ShaderProgram* program = nullptr;
        int programRank = 0;  ///< the program's place in the sort, whenever it was built
        GLuint texture = 0;   ///< bodies only
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        uint32_t firstIndex = 0, indexCount = 0;
        uint32_t placed = 0;  ///< into `placedRenderers`
        float outlineWidth = 0.0f;
        bool outline = false;
    };

    void Gather(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, bool skinned,
                const Frustum& frustum);
    void Submit();

    GpuCache& cache;
    ShaderPrograms& programs;
    // Kept from frame to frame so a frame allocates nothing once warm.
    std::vector<Placed> placedRenderers;
    std::vector<glm::mat4> joints;
    std::vector<Item> items;      ///< each renderer's draws, one run per renderer
    std::vector<uint32_t> order;  ///< the renderers in the order they are drawn
    // What every program of this frame reads the same.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f}, lightColor{0.0f}, ambient{1.0f};
    std::vector<GLuint> programsReady;  ///< programs given this frame's camera and light
    SceneDrawCounts frameCounts, lastCounts;
};

}  // namespace engine

// The 3D pass: clears the frame to the sky colour, then draws every enabled
// mesh renderer and skinned mesh renderer on an active object from the main
// camera, lit by the main light, each toon material with its outline.
#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/render/Shaders.h"

namespace engine {

class GpuCache;
class Light;
class Renderer;
struct Mesh;

class ScenePass {
  public:
    ScenePass(GpuCache& gpuCache, const ShaderPrograms& shaderPrograms)
        : cache(gpuCache), programs(shaderPrograms) {}

    /// Draws into the bound frame buffer, `width` x `height` pixels.
    void Draw(int width, int height);

  private:
    void DrawRenderer(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, bool skinned,
                      const glm::mat4& viewProjection, const Light* light);

    GpuCache& cache;
    const ShaderPrograms& programs;
};

}  // namespace engine

// The window (or offscreen surface), the OpenGL ES 3.0 context, platform
// events, and the frame's drawing: the 3D pass from the main camera, then the
// immediate-mode GUI pass. Not created in headless runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

struct Texture;

class RenderSystem : public Subsystem {
  public:
    /// `offscreen`: SDL's offscreen video driver, no display needed.
    RenderSystem(World& engine, bool offscreen, int width, int height);
    ~RenderSystem() override;

    /// False when no window or GL context could be made (the log says why).
    bool ok() const;
    /// Writes the last drawn frame to a PNG file; returns "" or what failed.
    std::string Screenshot(const std::string& file);
    /// The last drawn frame as RGBA8, top row first; false before the first frame.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    /// The finest mip level the texture's GPU copy samples (for tests), or -1
    /// when it has not been uploaded.
    int TextureBaseLevel(const std::shared_ptr<Texture>& texture) const;

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

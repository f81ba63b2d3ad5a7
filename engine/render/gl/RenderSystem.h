// The frame's drawing, into the window or surface the platform opened.
//
// What it does:
//   - keeps the frame buffer frames are drawn into (at the screen's size,
//     multisampled as ApplicationState::msaaSamples asks, resolved at the end
//     of the frame), so a screenshot reads the finished frame at any moment
//     between frames; in a window nothing reads from (KeepFrames off) and
//     without multisampling, frames go straight to the window instead;
//   - runs the passes in order: the 3D scene (ScenePass), the UI's draw list
//     (UiPass, at render time), the immediate-mode GUI (UiPass, at the end of
//     the frame), then copies the frame to the window and shows it;
//   - owns the shader programs and the GPU copies of meshes and textures (GpuCache);
//   - writes screenshots (and the `screenshot` automation command).
// What it does not do:
//   - open the window, make the GL context or pump events (Platform);
//   - know the UI's components: the UI hands it a UiDrawList (SetUiSource);
//   - anything in headless runs, where it is not created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/render/SceneDrawCounts.h"
#include "engine/render/TextureUse.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Platform;
struct Texture;

class RenderSystem : public Subsystem {
  public:
    /// Draws into the platform's window or surface; ok() is false when it has none.
    RenderSystem(World& world, Platform& platform);
    ~RenderSystem() override;

    /// False when there is no GL context or the shaders did not build (the log says why).
    bool ok() const;
    /// Writes the last drawn frame to a PNG file; returns "" or what failed.
    [[nodiscard]] std::string Screenshot(const std::string& file);
    /// The frame buffer's size in pixels (what a screenshot writes).
    glm::ivec2 FrameSize() const;
    /// Samples a pixel the frame is drawn with (0: not multisampled), as the
    /// device granted ApplicationState::msaaSamples.
    int FrameSamples() const;
    /// The last drawn frame as RGBA8, top row first; false before the first frame.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    /// The finest mip level the texture's GPU copy for this use samples (for
    /// tests), or -1 when it has not been uploaded.
    int TextureBaseLevel(const std::shared_ptr<Texture>& texture,
                         TextureUse use = TextureUse::Scene) const;
    /// How many mip levels that copy holds (for tests), or 0 when it has not been uploaded.
    int TextureLevelCount(const std::shared_ptr<Texture>& texture,
                          TextureUse use = TextureUse::Scene) const;
    /// Keeps every frame readable after it is shown (screenshots, ReadFrame):
    /// frames are drawn into the frame buffer and copied to the window. Off,
    /// a window draws them straight into its back buffer, and reading a frame
    /// after it was shown fails once and turns keeping on.
    void KeepFrames(bool keep);
    /// Whether the last frame went straight to the window's back buffer.
    bool DrawsToWindow() const;
    /// What the last frame's 3D pass drew and left out.
    SceneDrawCounts SceneCounts() const;
    /// What fills the UI's draw list each frame at render time; none: no UI is drawn.
    void SetUiSource(UiDrawSource source);

    void Render() override;
    void EndFrame() override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

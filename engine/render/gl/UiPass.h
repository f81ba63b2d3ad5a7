// The passes drawn in screen pixels over the finished 3D frame, blended: the
// UI's pictures and text (a UiDrawList, bottom first) and, last, the
// immediate-mode GUI's labels and rectangles (Gui.h). Owns the fonts, their
// atlas textures and the one vertex array every screen quad goes through.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/World.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/ShaderPrograms.h"

namespace engine {

class GpuCache;

/// The frame buffer a screen pass draws into, and its size in pixels.
struct ScreenTarget {
    GLuint frameBuffer = 0;
    int width = 0, height = 0;
};

class UiPass {
  public:
    /// Needs the GL context current: makes the screen quads' vertex array.
    UiPass(World& world, GpuCache& cache, ShaderPrograms& programs);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// The UI's pictures and text, in the list's order.
    void DrawUi(const UiDrawList& list, const ScreenTarget& target);
    /// The GUI pass's labels and rectangles, in the order they were given.
    void DrawGui(const ScreenTarget& target);
    /// Frees the GL objects (before the GL context goes).
    void Release();

  private:
    /// Blended drawing in screen pixels over the finished 3D frame.
    const ShaderProgram& BeginScreenPass(ShaderKind kind);
    void DrawText(const UiDrawItem& item, const ShaderProgram& text);
    /// Reads the regular font (and the bold one for labels) on first use; false without it.
    bool LoadFonts(bool withBold);
    GLuint FontTexture(const TextAtlas::Face& face);

    World& world;
    GpuCache& cache;
    ShaderPrograms& programs;
    ScreenTarget target;

    TextAtlas atlas;
    TextAtlas boldAtlas;  ///< <b> in labels; without it bold text shows regular
    std::unordered_map<const TextAtlas::Face*, std::pair<GLuint, int>>
        fontTextures;  ///< baked face -> texture, version
    GLuint textVao = 0, textBuffer = 0;
    bool fontWarned = false;
    bool boldTried = false;
    std::vector<float> labelVertices;
};

}  // namespace engine

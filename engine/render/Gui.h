// The immediate-mode GUI pass: components draw labels from OnGUI; the pass is
// drawn last, over everything. Rectangles are in screen pixels from the top-left.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GUIStyle {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    glm::vec4 textColor{1.0f};
};

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    GUIStyle style;
};

class GUI {
  public:
    /// Draws `text` in `rect` with `style` this frame.
    static void Label(const GuiRect& rect, const std::string& text, const GUIStyle& style);
    /// The labels of the latest GUI pass (for the renderer, automation and tests).
    static const std::vector<GuiLabel>& Labels();
    /// Starts a new pass (the engine calls this before OnGUI).
    static void BeginPass();
};

}  // namespace engine

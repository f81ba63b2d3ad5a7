// The immediate-mode GUI pass: components draw labels, filled rectangles and
// pictures from OnGUI; the pass is drawn last, over everything, in the order
// it was given. Rectangles are in screen pixels from the top-left.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Texture;

template <class E>
struct EnumNames;
template <class T>
class TypeInfo;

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

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

struct GuiStyle {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    glm::vec4 textColor{1.0f};

    /// So components can keep a style as a designer setting.
    static void Reflect(TypeInfo<GuiStyle>& t);
};

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;

    static void Reflect(TypeInfo<GuiRect>& t);
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    GuiStyle style;
};

/// A rectangle of the pass, drawn before the label at `beforeLabel` (the count
/// of labels given before it), so labels and rectangles keep their order: a
/// plain colour, or a picture tinted by the colour.
struct GuiBox {
    GuiRect rect;
    glm::vec4 color{1.0f};
    size_t beforeLabel = 0;
    std::shared_ptr<Texture> texture;  ///< null: a plain rectangle of the colour
};

class Gui {
  public:
    /// Draws `text` in `rect` with `style` this frame.
    static void Label(const GuiRect& rect, const std::string& text, const GuiStyle& style);
    /// The labels of the latest GUI pass (for the renderer, automation and tests).
    static const std::vector<GuiLabel>& Labels();
    /// Fills `rect` with `color` (alpha blends) this frame, over what came before it.
    static void DrawRect(const GuiRect& rect, const glm::vec4& color);
    /// Draws `texture` stretched over `rect`, tinted by `tint`, this frame.
    static void DrawTexture(const GuiRect& rect, std::shared_ptr<Texture> texture,
                            const glm::vec4& tint = glm::vec4(1.0f));
    /// The filled rectangles of the latest GUI pass, in the order they were given.
    static const std::vector<GuiBox>& Boxes();
    /// Starts a new pass (the engine calls this before OnGUI).
    static void BeginPass();
};

}  // namespace engine

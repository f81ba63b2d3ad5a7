// The root of a screen-space UI: its elements are laid out in reference
// pixels and scaled to the screen; canvases with a higher sortingOrder draw
// over lower ones.
#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class E>
struct EnumNames;

/// How a canvas turns the screen's size into its scale.
enum class CanvasScaleMode {
    /// By the width ratio, the height ratio or a blend of the two (matchWidthOrHeight).
    MatchWidthOrHeight,
    /// By the screen's shorter side against the reference's shorter side, so a
    /// phone held either way shows the same control sizes, and the longer side
    /// gives the layout room to spread.
    ShorterSide,
};

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, const char*> values[] = {
        {CanvasScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {CanvasScaleMode::ShorterSide, "ShorterSide"}};
};

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    /// With MatchWidthOrHeight: 0 scales by the width ratio, 1 by the height
    /// ratio; between, a blend of the two in log space.
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    /// Screen pixels per reference pixel on a screen of this size.
    float ScaleFactor(glm::vec2 screenSize) const;
    /// The same for the running game's screen.
    float scaleFactor() const;

    static void Reflect(TypeInfo<Canvas>& t);
};

/// The running game's screen size in pixels.
glm::vec2 ScreenSize();

}  // namespace engine

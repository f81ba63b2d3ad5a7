// What the UI hands the renderer to draw over the 3D frame each frame: flat
// pictures and blocks of styled text, bottom first, in screen pixels (origin
// bottom-left, y up). The UI fills it from its canvases; the renderer draws it
// knowing nothing of canvases, images or labels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Gui.h"
#include "engine/render/TextRun.h"

namespace engine {

struct Texture;

/// A block of text laid out in its item's rectangle.
struct UiText {
    std::vector<TextRun> runs;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Screen pixels per reference pixel: glyphs are baked at this scale.
    float unit = 1.0f;
    /// The objects' own scales, applied around `pivot` (a point of the
    /// rectangle, 0 to 1) after layout, so a scale tween neither re-bakes
    /// nor jumps between sizes.
    glm::vec2 localScale{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec4 outlineColor{0.0f};    ///< drawn around every glyph when its alpha is above 0
    float outlineWidth = 0.0f;       ///< reference pixels
    glm::vec4 shadowColor{0.0f};     ///< drawn under the text when its alpha is above 0
    glm::vec2 shadowDistance{0.0f};  ///< reference pixels, y up
};

/// One picture, or one block of text when `text` is set.
struct UiDrawItem {
    glm::vec2 min{0.0f};   ///< screen pixels, origin bottom-left, y up
    glm::vec2 size{0.0f};  ///< screen pixels
    /// A picture's tint; for text only the alpha counts: the opacity it fades by.
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;  ///< a picture's sprite; null: a plain rectangle
    std::optional<UiText> text;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;  ///< bottom first
};

/// Fills a frame's list; the UI gives the renderer one (RenderSystem::SetUiSource).
using UiDrawSource = std::function<void(UiDrawList& out)>;

}  // namespace engine

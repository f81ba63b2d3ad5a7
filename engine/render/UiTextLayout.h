// A UI label's text laid out exactly as the UI pass draws it, for the pass
// itself and for whatever measures the drawn text (automation's `layout`):
// in the item's rectangle before the objects' own scales, at the item's unit,
// then scaled with those scales around its pivot.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/TextLayout.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct UiTextLayout {
    /// Glyph corners in screen pixels, y down, the objects' own scales applied.
    TextLayout text;
    /// The rectangle's size the text was laid out in, before those scales.
    glm::vec2 area{0.0f};

    /// Whether the block lies within the rectangle (TextLayout::FitsIn).
    bool Fits() const { return text.FitsIn(area); }
    /// The bounds of the glyphs as drawn (an outline or shadow aside), in
    /// screen pixels y down: the least and the greatest corner. Nothing when no
    /// glyph shows (no text, only spaces, or a scale of 0).
    struct Box {
        glm::vec2 min, max;
    };
    std::optional<Box> Ink() const;
};

/// Lays out `item`'s text (it must have one) on a target `screenHeight` pixels
/// high. A scale of 0 on either axis lays out nothing, and then it fits.
UiTextLayout LayoutUiText(TextAtlas& regular, TextAtlas& bold, const UiDrawItem& item,
                          float screenHeight);

}  // namespace engine

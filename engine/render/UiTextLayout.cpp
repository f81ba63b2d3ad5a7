#include "engine/render/UiTextLayout.h"

#include <glm/common.hpp>

namespace engine {

std::optional<UiTextLayout::Box> UiTextLayout::Ink() const {
    if (text.glyphs.empty()) return std::nullopt;
    Box box{text.glyphs.front().corners[0], text.glyphs.front().corners[0]};
    for (const GlyphQuad& g : text.glyphs)
        for (const glm::vec2& c : g.corners) {
            box.min = glm::min(box.min, c);
            box.max = glm::max(box.max, c);
        }
    return box;
}

UiTextLayout LayoutUiText(TextAtlas& regular, TextAtlas& bold, const UiDrawItem& item,
                          float screenHeight) {
    const UiText& label = *item.text;
    const glm::vec2 localScale = label.localScale;
    UiTextLayout out;
    if (label.unit <= 0.0f || localScale.x == 0.0f || localScale.y == 0.0f) return out;
    // Glyphs are baked at the canvas's size and scaled with the objects' own
    // scales around the pivot, so a scale tween neither re-bakes nor jumps
    // between sizes.
    const glm::vec2 size = item.size / localScale;
    const glm::vec2 pivotPoint = item.min + label.pivot * item.size;  // y up
    const glm::vec2 min = pivotPoint - label.pivot * size;
    const GuiRect area{min.x, screenHeight - (min.y + size.y), size.x, size.y};
    out.area = glm::abs(size);
    out.text = LayoutRichText(regular, bold, area, label.runs, label.alignment, label.unit);
    const glm::vec2 around(pivotPoint.x, screenHeight - pivotPoint.y);  // y down
    for (GlyphQuad& g : out.text.glyphs)
        for (glm::vec2& c : g.corners)
            c = around + (c - around) * localScale;
    return out;
}

}  // namespace engine

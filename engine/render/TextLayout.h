// Paragraph layout: styled runs of text shaped (TextShaper.h) and set in a
// rectangle, line by line, as glyph quads in screen pixels from the top-left.
// The one layout both the passes draw and automation's `layout` measures.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Gui.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/TextRun.h"

namespace engine {

/// One glyph of laid-out text.
struct GlyphQuad {
    glm::vec2
        corners[4];  ///< screen pixels, y down: top-left, top-right, bottom-right, bottom-left
    float s0, t0, s1, t1;  ///< atlas coordinates
    const TextAtlas::Face* face;
    glm::vec4 color;
};

/// How far an italic glyph leans: x moved per pixel above the baseline.
inline constexpr float kItalicShear = 0.2f;

/// Laid-out text: its glyphs and the size of the block they make (the widest
/// line, and the lines' heights from the first ascent to the last descent).
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    glm::vec2 size{0.0f};  ///< pixels
    int lines = 0;
    /// True when the block lies within a rectangle of `area` pixels (to half a
    /// pixel): no word wider than the rectangle, no lines below it.
    bool FitsIn(glm::vec2 area) const;
};

/// Lays out styled runs inside `rect` as `alignment` says. A run's size times
/// `pixelsPerUnit` is its pixel size; bold runs take `bold`'s glyphs (the
/// regular ones when it has no font) and italic runs lean. Each run is shaped
/// on its own. Lines break where the text says (a newline) and, in a rectangle
/// with a width, at the last space before a word would cross its right edge; a
/// word wider than the rectangle stays whole on its own line.
TextLayout LayoutRichText(TextAtlas& regular, TextAtlas& bold, const GuiRect& rect,
                          const std::vector<TextRun>& runs, TextAnchor alignment,
                          float pixelsPerUnit);

/// A GUI pass label: `text` in one run of the regular font at the style's size
/// and alignment (its colour is the pass's to apply).
TextLayout LayoutGuiText(TextAtlas& font, const GuiRect& rect, const std::string& text,
                         const GuiStyle& style);

}  // namespace engine

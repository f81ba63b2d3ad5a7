// Shaping: a run of UTF-8 text in one face of a font turned into the glyphs
// that draw it and where each goes (HarfBuzz over the face's FreeType font:
// kerning, ligatures and marks as the font asks).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextAtlas.h"

namespace engine {

struct ShapedGlyph {
    uint32_t index;  ///< the font's glyph index (0: its missing glyph)
    const TextAtlas::Face::Glyph* glyph;
    float advance;           ///< pixels the pen moves on, the font's kerning included
    float offsetX, offsetY;  ///< from the pen, y down
    bool space;              ///< a space, where a line may break
};

/// The runs a face has shaped lately, by their text: a label drawn every frame
/// is shaped once. Their glyphs stay the face's as long as the face lives.
struct ShapedRuns {
    static constexpr size_t kMost = 256;  ///< then it starts again (a clock's text changes)
    std::unordered_map<std::string, std::vector<ShapedGlyph>> byText;
};

/// Shapes one line of `text` (no line breaks) in `face`, one of `atlas`'s
/// faces, rasterising the glyphs it needs. A tab is a space, another control
/// character or a broken UTF-8 sequence a '?', and a code point the font has
/// no glyph for shows its missing-glyph box (with one warning per code point).
/// Nothing when the face has no shaper (no font).
std::vector<ShapedGlyph> ShapeText(TextAtlas& atlas, TextAtlas::Face& face, std::string_view text);

}  // namespace engine

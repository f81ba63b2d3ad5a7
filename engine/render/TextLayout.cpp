/*
 * Turns styled runs into positioned glyph quads in passes that each rest on the one before: shape
 * the runs into lines of glyphs, wrap those lines to the rectangle's width, measure them, then
 * place them by anchor. Wrapping works on glyphs rather than runs, so a word that changes style
 * midway stays whole. Measuring finishes before placing starts, since the anchor needs the height
 * of the entire block. Plain labels take the same path as a single run.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/TextShaper.h"

namespace engine {

bool TextLayout::FitsIn(glm::vec2 area) const {
    constexpr float kSlack = 0.5f;  // glyph placement rounds to whole pixels
    return size.x <= area.x + kSlack && size.y <= area.y + kSlack;
}

TextLayout LayoutRichText(TextAtlas& regular, TextAtlas& bold, const GuiRect& rect,
                          const std::vector<TextRun>& runs, TextAnchor alignment,
                          float pixelsPerUnit) {
    struct Item {
        const TextAtlas::Face* face;
        ShapedGlyph shaped;
        glm::vec4 color;
        bool italic;

        float advance() const { return shaped.advance; }
        bool space() const { return shaped.space; }
    };
    struct Line {
        std::vector<Item> items;
        const TextAtlas::Face* face = nullptr;  ///< the style where the line began (empty lines)
        float ascent = 0, descent = 0, gap = 0, width = 0;
    };
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        int pixels = static_cast<int>(std::lround(run.style.size * pixelsPerUnit));
        TextAtlas& atlas = run.style.bold && bold.loaded() ? bold : regular;
        TextAtlas::Face& face = atlas.FaceFor(pixels);
        // Skips the run's newlines along with its glyphs.
        if (!face.shaper) continue;
        // Sets only the first line, from the first run with a shaper; it stays null when there is
        // none, which the test after this loop relies on.
        if (!lines.back().face) lines.back().face = &face;
        // New glyphs are rasterised here, before any atlas coordinate is read below.
        std::string_view rest = run.text;
        // Newlines are cut out here because ShapeText would turn them into '?'. The last line
        // stays open for the next run: "a", newline, "b" followed by a run "c" gives the lines "a"
        // and "bc".
        for (;;) {
            const size_t end = rest.find('\n');
            for (const ShapedGlyph& g : ShapeText(atlas, face, rest.substr(0, end)))
                lines.back().items.push_back({&face, g, run.style.color, run.style.italic});
            if (end == std::string_view::npos) break;
            lines.emplace_back().face = &face;
            rest.remove_prefix(end + 1);
        }
    }
    TextLayout out;
    if (!lines.front().face) return out;  // nothing to draw, or no font

    // Word wrap: a line that would cross the right edge breaks at its last
    // space before the crossing (the space itself is dropped, as are the ones
    // after it). Spaces before a line's first word are kept as indentation.
    if (rect.width > 0.0f) {
        std::vector<Line> wrapped;
        for (size_t l = 0; l < lines.size(); ++l) {
            Line& line = lines[l];
            const TextAtlas::Face* face = line.face ? line.face : wrapped.back().face;
            size_t start = 0;
            for (;;) {
                // With a width of 50 and 10 per glyph, "aaa bbb" crosses at its second b (50 + 10
                // > 50), so the piece ends at the space, index 3, and the next starts at index 4.
                float x = 0;
                size_t lastSpace = std::string::npos;
                bool word = false;
                size_t end = line.items.size();
                for (size_t i = start; i < line.items.size(); ++i) {
                    const Item& it = line.items[i];
                    if (it.space()) {
                        // Counts only once a word has been seen, so a break leaves a piece with
                        // something in it and the loop moves forward.
                        if (word) lastSpace = i;
                    } else if (x + it.advance() > rect.width && lastSpace != std::string::npos) {
                        end = lastSpace;
                        break;
                    } else {
                        word = true;
                    }
                    x += it.advance();
                }
                Line& piece = wrapped.emplace_back();
                piece.face = face;
                piece.items.assign(line.items.begin() + static_cast<std::ptrdiff_t>(start),
                                   line.items.begin() + static_cast<std::ptrdiff_t>(end));
                // An empty line comes through here once too, which keeps blank lines in the
                // result.
                if (end == line.items.size()) break;
                start = end;
                while (start < line.items.size() && line.items[start].space())
                    ++start;
                // The next line's style is that of its first glyph.
                if (start < line.items.size()) face = line.items[start].face;
            }
        }
        lines = std::move(wrapped);
    }

    // Each line is as tall as its tallest glyphs.
    float blockHeight = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        if (!line.face) line.face = lines[l - 1].face;
        line.ascent = line.face->ascent;
        line.descent = line.face->descent;
        line.gap = line.face->lineGap;
        // The face's own metrics stand only for an empty line; otherwise the glyphs decide, so a
        // style that began the line but drew nothing adds no height.
        if (!line.items.empty()) line.ascent = line.descent = line.gap = 0;
        for (const Item& it : line.items) {
            line.ascent = std::max(line.ascent, it.face->ascent);
            line.descent = std::min(line.descent, it.face->descent);
            line.gap = std::max(line.gap, it.face->lineGap);
            line.width += it.advance();
        }
        // Descent is negative below the baseline, hence the subtraction, and the gap counts only
        // between lines: two lines of ascent 20, descent -5 and gap 3 make 25 + 3 + 25 = 53.
        blockHeight += line.ascent - line.descent + (l + 1 < lines.size() ? line.gap : 0.0f);
        out.size.x = std::max(out.size.x, line.width);
    }
    out.size.y = blockHeight;
    out.lines = static_cast<int>(lines.size());

    // The anchor counts row by row: 5 gives column 2 and row 1, so right and middle.
    int anchor = static_cast<int>(alignment);
    int column = anchor % 3;  // left, centre, right
    int row = anchor / 3;     // upper, middle, lower
    float top = rect.y;
    if (row == 1) top = rect.y + (rect.height - blockHeight) * 0.5f;
    if (row == 2) top = rect.y + rect.height - blockHeight;

    for (const Line& line : lines) {
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) pen = rect.x + rect.width - line.width;
        pen = std::round(pen);  // whole pixels keep glyphs crisp
        float baseline = std::round(top + line.ascent);
        for (const Item& it : line.items) {
            const TextAtlas::Face::Glyph& g = *it.shaped.glyph;
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float x = pen + it.shaped.offsetX, y = baseline + it.shaped.offsetY;
                float x0 = x + g.x0, x1 = x + g.x1;
                float y0 = y + g.y0, y1 = y + g.y1;
                // Italic: the top leans right of the baseline, the tail left.
                float lean = it.italic ? kItalicShear : 0.0f;
                // Measured from the line's baseline, not the glyph's shifted origin: an edge 10
                // pixels above moves right by 2, one 5 below moves left by 1.
                float topShift = lean * (baseline - y0), bottomShift = lean * (baseline - y1);
                out.glyphs.push_back({{{x0 + topShift, y0},
                                       {x1 + topShift, y0},
                                       {x1 + bottomShift, y1},
                                       {x0 + bottomShift, y1}},
                                      g.s0,
                                      g.t0,
                                      g.s1,
                                      g.t1,
                                      it.face,
                                      it.color});
            }
            pen += it.advance();
        }
        // Carries on from the rounded baseline: at 30, with descent -5 and gap 3, the next top is
        // 38.
        top = baseline - line.descent + line.gap;
    }
    return out;
}

// The font fills both atlas parameters; the run is not bold, so the second goes unused. A scale of
// 1 makes the style's font size the pixel size.
TextLayout LayoutGuiText(TextAtlas& font, const GuiRect& rect, const std::string& text,
                         const GuiStyle& style) {
    TextStyle plain;
    plain.size = static_cast<float>(style.fontSize);
    return LayoutRichText(font, font, rect, {{text, plain}}, style.alignment, 1.0f);
}

}  // namespace engine

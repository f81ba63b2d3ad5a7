#include "engine/render/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace engine {
namespace {

/// Decodes UTF-8 into code points; a broken sequence becomes '?'.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

bool TextAtlas::Load(const std::string& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        error = fontFile + ": cannot open the font";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = fontFile + ": not a TrueType font";
        return false;
    }
    font = std::move(bytes);
    faces.clear();
    return true;
}

const TextAtlas::Face& TextAtlas::FaceFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& slot = faces[pixelSize];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& f = *slot;
    f.pixelSize = pixelSize;
    if (font.empty()) return f;
    std::vector<stbtt_bakedchar> baked(kCount);
    // Grow the atlas until every glyph fits (the baker says how far it got).
    for (int side = 128; side <= 4096; side *= 2) {
        f.width = f.height = side;
        f.coverage.assign(static_cast<size_t>(side) * side, 0);
        int result =
            stbtt_BakeFontBitmap(font.data(), 0, static_cast<float>(pixelSize), f.coverage.data(),
                                 side, side, kFirst, kCount, baked.data());
        if (result > 0) break;
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    f.ascent = static_cast<float>(ascent) * scale;
    f.descent = static_cast<float>(descent) * scale;
    f.lineGap = static_cast<float>(gap) * scale;
    f.glyphs.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        f.glyphs[i] = {b.xoff,
                       b.yoff,
                       b.xoff + (b.x1 - b.x0),
                       b.yoff + (b.y1 - b.y0),
                       b.x0 / static_cast<float>(f.width),
                       b.y0 / static_cast<float>(f.height),
                       b.x1 / static_cast<float>(f.width),
                       b.y1 / static_cast<float>(f.height),
                       b.xadvance};
    }
    f.version = 1;
    return f;
}

std::vector<TextAtlas::Quad> TextAtlas::Layout(const GuiRect& rect, const std::string& text,
                                               const GUIStyle& style, const Face*& faceOut) {
    const Face& face = FaceFor(style.fontSize);
    faceOut = &face;
    std::vector<Quad> quads;
    if (face.glyphs.empty()) return quads;

    // Split into lines of glyph indices.
    std::vector<std::vector<int>> lines(1);
    for (uint32_t cp : CodePoints(text)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\t') cp = ' ';
        if (cp < static_cast<uint32_t>(kFirst) || cp >= static_cast<uint32_t>(kFirst + kCount))
            cp = '?';
        lines.back().push_back(static_cast<int>(cp) - kFirst);
    }
    float lineHeight = face.ascent - face.descent + face.lineGap;
    float blockHeight = lineHeight * static_cast<float>(lines.size()) - face.lineGap;

    int anchor = static_cast<int>(style.alignment);
    int column = anchor % 3;  // left, centre, right
    int row = anchor / 3;     // upper, middle, lower
    float top = rect.y;
    if (row == 1) top = rect.y + (rect.height - blockHeight) * 0.5f;
    if (row == 2) top = rect.y + rect.height - blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        float width = 0;
        for (int g : lines[l])
            width += face.glyphs[g].advance;
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - width) * 0.5f;
        if (column == 2) pen = rect.x + rect.width - width;
        pen = static_cast<float>(static_cast<int>(pen + 0.5f));  // whole pixels keep glyphs crisp
        float baseline = static_cast<float>(
            static_cast<int>(top + face.ascent + lineHeight * static_cast<float>(l) + 0.5f));
        for (int g : lines[l]) {
            const Face::Glyph& gl = face.glyphs[g];
            if (gl.x1 > gl.x0 && gl.y1 > gl.y0)
                quads.push_back({pen + gl.x0, baseline + gl.y0, pen + gl.x1, baseline + gl.y1,
                                 gl.s0, gl.t0, gl.s1, gl.t1});
            pen += gl.advance;
        }
    }
    return quads;
}

}  // namespace engine

namespace engine {

std::vector<GlyphQuad> LayoutRichText(TextAtlas& regular, TextAtlas& bold, const GuiRect& rect,
                                      const std::vector<TextRun>& runs, TextAnchor alignment,
                                      float pixelsPerUnit) {
    struct Item {
        const TextAtlas::Face* face;
        int glyph;
        glm::vec4 color;
        bool italic;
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
        const TextAtlas::Face& face = atlas.FaceFor(pixels);
        if (face.glyphs.empty()) continue;
        if (!lines.back().face) lines.back().face = &face;
        for (uint32_t cp : CodePoints(run.text)) {
            if (cp == '\n') {
                lines.emplace_back().face = &face;
                continue;
            }
            if (cp == '\t') cp = ' ';
            if (cp < static_cast<uint32_t>(TextAtlas::kFirst) ||
                cp >= static_cast<uint32_t>(TextAtlas::kFirst + TextAtlas::kCount))
                cp = '?';
            lines.back().items.push_back({&face, static_cast<int>(cp) - TextAtlas::kFirst,
                                          run.style.color, run.style.italic});
        }
    }
    std::vector<GlyphQuad> quads;
    if (!lines.front().face) return quads;  // nothing to draw, or no font

    // Each line is as tall as its tallest glyphs.
    float blockHeight = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        if (!line.face) line.face = lines[l - 1].face;
        line.ascent = line.face->ascent;
        line.descent = line.face->descent;
        line.gap = line.face->lineGap;
        if (!line.items.empty()) line.ascent = line.descent = line.gap = 0;
        for (const Item& it : line.items) {
            line.ascent = std::max(line.ascent, it.face->ascent);
            line.descent = std::min(line.descent, it.face->descent);
            line.gap = std::max(line.gap, it.face->lineGap);
            line.width += it.face->glyphs[it.glyph].advance;
        }
        blockHeight += line.ascent - line.descent + (l + 1 < lines.size() ? line.gap : 0.0f);
    }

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
            const TextAtlas::Face::Glyph& g = it.face->glyphs[it.glyph];
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                float x0 = pen + g.x0, x1 = pen + g.x1;
                float y0 = baseline + g.y0, y1 = baseline + g.y1;
                // Italic: the top leans right of the baseline, the tail left.
                float lean = it.italic ? kItalicShear : 0.0f;
                float topShift = lean * (baseline - y0), bottomShift = lean * (baseline - y1);
                quads.push_back({{{x0 + topShift, y0},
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
            pen += g.advance;
        }
        top = baseline - line.descent + line.gap;
    }
    return quads;
}

}  // namespace engine

#include "engine/render/TextAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <stb/stb_truetype.h>

#include "engine/assets/AssetCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

/// Where a face keeps the font's missing glyph among its extra glyphs: above
/// every code point, so no text can ask for it.
constexpr uint32_t kMissingGlyph = 0xFFFFFFFF;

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

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() = default;

bool TextAtlas::Load(const std::string& assetsFolder, const std::string& fontFile,
                     std::string& error) {
    std::vector<unsigned char> bytes;
    if (std::string unread = ReadAssetBytes(assetsFolder, fontFile, bytes); !unread.empty()) {
        error = fontFile + ": " + unread;
        return false;
    }
    auto parsed = std::make_unique<stbtt_fontinfo>();
    if (bytes.empty() ||
        !stbtt_InitFont(parsed.get(), bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = fontFile + ": not a TrueType font";
        return false;
    }
    // The parsed font points into the bytes, which a move leaves where they are.
    font = std::move(bytes);
    fontName = fontFile;
    info = std::move(parsed);
    faces.clear();
    return true;
}

TextAtlas::Face& TextAtlas::FaceFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& slot = faces[pixelSize];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& f = *slot;
    f.pixelSize = pixelSize;
    if (font.empty()) return f;
    f.scale = stbtt_ScaleForPixelHeight(info.get(), static_cast<float>(pixelSize));
    // Every Latin-1 glyph gets its place in the atlas now, where stb_truetype's
    // whole-set baker puts it (shelves one pixel apart, from one pixel in, the
    // square grown until all fit), but is rasterised only when text first
    // uses it: a face shows a few dozen of its 224, and rasterising the rest
    // cost every start-up a face at a time.
    std::vector<int> index(kCount), placeX(kCount), placeY(kCount);
    std::vector<std::array<int, 4>> box(kCount);
    for (int i = 0; i < kCount; ++i) {
        index[i] = stbtt_FindGlyphIndex(info.get(), kFirst + i);
        auto& [x0, y0, x1, y1] = box[i];
        stbtt_GetGlyphBitmapBox(info.get(), index[i], f.scale, f.scale, &x0, &y0, &x1, &y1);
    }
    int firstFreeRow = 0;
    for (int side = 128; side <= kMaxSide && firstFreeRow == 0; side *= 2) {
        f.width = f.height = side;
        int x = 1, y = 1, bottom = 1;
        firstFreeRow = 1;
        for (int i = 0; i < kCount; ++i) {
            const int w = box[i][2] - box[i][0], h = box[i][3] - box[i][1];
            if (x + w + 1 >= side) y = bottom, x = 1;
            if (y + h + 1 >= side) {
                firstFreeRow = 0;  // does not fit: a larger square
                break;
            }
            placeX[i] = x;
            placeY[i] = y;
            x += w + 1;
            bottom = std::max(bottom, y + h + 1);
            firstFreeRow = bottom;
        }
    }
    f.coverage.assign(static_cast<size_t>(f.width) * f.height, 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    f.ascent = static_cast<float>(ascent) * f.scale;
    f.descent = static_cast<float>(descent) * f.scale;
    f.lineGap = static_cast<float>(gap) * f.scale;
    f.glyphs.resize(kCount);
    f.pending.assign(kCount, -1);
    const float fw = static_cast<float>(f.width), fh = static_cast<float>(f.height);
    for (int i = 0; firstFreeRow > 0 && i < kCount; ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info.get(), index[i], &advance, &bearing);
        const auto [x0, y0, x1, y1] = box[i];
        const int x = placeX[i], y = placeY[i];
        f.glyphs[i] = {static_cast<float>(x0),
                       static_cast<float>(y0),
                       static_cast<float>(x1),
                       static_cast<float>(y1),
                       static_cast<float>(x) / fw,
                       static_cast<float>(y) / fh,
                       static_cast<float>(x + x1 - x0) / fw,
                       static_cast<float>(y + y1 - y0) / fh,
                       f.scale * static_cast<float>(advance)};
        if (x1 > x0 && y1 > y0) f.pending[i] = index[i];
    }
    f.shelfTop = firstFreeRow > 0 ? firstFreeRow : f.height;  // full: nothing more fits
    f.version = 1;
    return f;
}

bool TextAtlas::Bake(Face& f, int index, Face::Glyph& out) {
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(info.get(), index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(info.get(), index, f.scale, f.scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // One pixel of space around each glyph, as the first bake leaves, so
    // neighbours never bleed into each other under linear filtering.
    if (w + 2 > f.width) return false;
    if (f.shelfX + w + 1 >= f.width) {
        f.shelfTop += f.shelfHeight + 1;
        f.shelfX = 1;
        f.shelfHeight = 0;
    }
    int height = f.height;
    while (f.shelfTop + h + 1 > height && height < kMaxSide)
        height *= 2;
    if (f.shelfTop + h + 1 > height) return false;
    if (height != f.height) {
        // Rows are top first, so the baked ones stay where they are; only the
        // atlas coordinates, fractions of the height, shrink.
        f.coverage.resize(static_cast<size_t>(f.width) * height, 0);
        const float shrink = static_cast<float>(f.height) / static_cast<float>(height);
        auto rescale = [shrink](Face::Glyph& g) {
            g.t0 *= shrink;
            g.t1 *= shrink;
        };
        for (Face::Glyph& g : f.glyphs)
            rescale(g);
        for (auto& [cp, g] : f.extra)
            rescale(g);
        f.height = height;
    }
    const int x = f.shelfX, y = f.shelfTop;
    if (w > 0 && h > 0)
        stbtt_MakeGlyphBitmap(info.get(), &f.coverage[static_cast<size_t>(y) * f.width + x], w, h,
                              f.width, f.scale, f.scale, index);
    const float fw = static_cast<float>(f.width), fh = static_cast<float>(f.height);
    out = {static_cast<float>(x0),
           static_cast<float>(y0),
           static_cast<float>(x0 + w),
           static_cast<float>(y0 + h),
           static_cast<float>(x) / fw,
           static_cast<float>(y) / fh,
           static_cast<float>(x + w) / fw,
           static_cast<float>(y + h) / fh,
           f.scale * static_cast<float>(advance)};
    f.shelfX += w + 1;
    f.shelfHeight = std::max(f.shelfHeight, h);
    ++f.version;
    return true;
}

const TextAtlas::Face::Glyph& TextAtlas::GlyphFor(Face& f, uint32_t cp) {
    if (cp == '\t') cp = ' ';
    if (cp < static_cast<uint32_t>(kFirst)) cp = '?';
    if (cp < static_cast<uint32_t>(kFirst + kCount)) {
        const size_t i = cp - kFirst;
        if (i < f.pending.size() && f.pending[i] >= 0) {
            // Its first use: rasterised at the place the face kept for it. The
            // atlas only ever grows downwards, so that place is still its own.
            const Face::Glyph& g = f.glyphs[i];
            const int x = static_cast<int>(std::lround(g.s0 * static_cast<float>(f.width)));
            const int y = static_cast<int>(std::lround(g.t0 * static_cast<float>(f.height)));
            stbtt_MakeGlyphBitmap(info.get(), &f.coverage[static_cast<size_t>(y) * f.width + x],
                                  static_cast<int>(g.x1 - g.x0), static_cast<int>(g.y1 - g.y0),
                                  f.width, f.scale, f.scale, f.pending[i]);
            f.pending[i] = -1;
            ++f.version;
        }
        return f.glyphs[i];
    }
    if (auto found = f.extra.find(cp); found != f.extra.end()) return found->second;
    const Face::Glyph& question = GlyphFor(f, '?');  // rasterised, to copy from
    Face::Glyph baked = question;
    if (info) {
        // Glyph 0 is the font's missing glyph: code points it lacks share one copy.
        const int index = stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp));
        if (index == 0 && reportedMissing.insert(cp).second)
            Log::Warningf("{}: no glyph for U+{:04X}; its missing-glyph box is drawn", fontName,
                          cp);
        auto first = index == 0 ? f.extra.find(kMissingGlyph) : f.extra.end();
        if (first != f.extra.end()) {
            baked = first->second;
        } else if (Bake(f, index, baked) && index == 0) {
            f.extra.emplace(kMissingGlyph, baked);
        }
    }
    // Kept even when it fell back to '?', so a full atlas is not tried every frame.
    return f.extra.emplace(cp, baked).first->second;
}

std::vector<TextAtlas::Quad> TextAtlas::Layout(const GuiRect& rect, const std::string& text,
                                               const GuiStyle& style, const Face*& faceOut) {
    faceOut = &FaceFor(style.fontSize);
    TextStyle plain;
    plain.size = static_cast<float>(style.fontSize);
    TextLayout laid = LayoutRichText(*this, *this, rect, {{text, plain}}, style.alignment, 1.0f);
    std::vector<Quad> quads;
    quads.reserve(laid.glyphs.size());
    for (const GlyphQuad& g : laid.glyphs)
        quads.push_back({g.corners[0].x, g.corners[0].y, g.corners[2].x, g.corners[2].y, g.s0, g.t0,
                         g.s1, g.t1});
    return quads;
}

}  // namespace engine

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
        const TextAtlas::Face::Glyph* glyph;
        glm::vec4 color;
        bool italic;
        bool isSpace;  ///< where a line may break

        float advance() const { return glyph->advance; }
        bool space() const { return isSpace; }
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
        if (face.glyphs.empty()) continue;
        if (!lines.back().face) lines.back().face = &face;
        // New glyphs are baked here, before any atlas coordinate is read below.
        for (uint32_t cp : CodePoints(run.text)) {
            if (cp == '\n') {
                lines.emplace_back().face = &face;
                continue;
            }
            lines.back().items.push_back({&face, &atlas.GlyphFor(face, cp), run.style.color,
                                          run.style.italic, cp == ' ' || cp == '\t'});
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
                float x = 0;
                size_t lastSpace = std::string::npos;
                bool word = false;
                size_t end = line.items.size();
                for (size_t i = start; i < line.items.size(); ++i) {
                    const Item& it = line.items[i];
                    if (it.space()) {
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
        if (!line.items.empty()) line.ascent = line.descent = line.gap = 0;
        for (const Item& it : line.items) {
            line.ascent = std::max(line.ascent, it.face->ascent);
            line.descent = std::min(line.descent, it.face->descent);
            line.gap = std::max(line.gap, it.face->lineGap);
            line.width += it.advance();
        }
        blockHeight += line.ascent - line.descent + (l + 1 < lines.size() ? line.gap : 0.0f);
        out.size.x = std::max(out.size.x, line.width);
    }
    out.size.y = blockHeight;
    out.lines = static_cast<int>(lines.size());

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
            const TextAtlas::Face::Glyph& g = *it.glyph;
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                float x0 = pen + g.x0, x1 = pen + g.x1;
                float y0 = baseline + g.y0, y1 = baseline + g.y1;
                // Italic: the top leans right of the baseline, the tail left.
                float lean = it.italic ? kItalicShear : 0.0f;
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
            pen += g.advance;
        }
        top = baseline - line.descent + line.gap;
    }
    return out;
}

}  // namespace engine

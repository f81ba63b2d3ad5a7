#include "engine/render/TextAtlas.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <stb/stb_rect_pack.h>

#include "engine/assets/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/render/TextShaper.h"

namespace engine {
namespace {

// Outlines as the font draws them, without hinting: the shaper's advances are
// the font's own, and the pen lands on fractions of a pixel.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING;

/// A face of `bytes` at `pixelSize` from the font's ascent to its descent (the
/// pixel height the game's text sizes mean), or null.
FT_Face OpenSized(FT_Library library, const std::vector<unsigned char>& bytes, int pixelSize) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face))
        return nullptr;
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, FT_Long{pixelSize} * 64, 0, 0};
    if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0 ||
        FT_Request_Size(face, &request)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

/// The atlas width of a face: room for a few dozen glyphs a row.
int AtlasWidth(int pixelSize) {
    int width = 128;
    while (width < pixelSize * 16 && width < TextAtlas::kMaxSide)
        width *= 2;
    return width;
}

}  // namespace

void TextAtlas::LibraryDone::operator()(FT_LibraryRec_* l) const {
    FT_Done_FreeType(l);
}
void TextAtlas::FaceDone::operator()(FT_FaceRec_* f) const {
    FT_Done_Face(f);
}

TextAtlas::Face::Face() = default;
TextAtlas::Face::~Face() {
    if (shaper) hb_font_destroy(shaper);
    if (font) FT_Done_Face(font);
}

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() {
    faces.clear();  // before the font bytes and the library they use
}

std::string TextAtlas::Load(const std::string& assetsFolder, const std::string& fontFile) {
    std::vector<unsigned char> read;
    if (std::string unread = ReadAssetBytes(assetsFolder, fontFile, read); !unread.empty())
        return fontFile + ": " + unread;
    return LoadBytes(std::move(read), fontFile);
}

std::string TextAtlas::LoadBytes(std::vector<unsigned char> read, const std::string& fontFile) {
    if (!library) {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made)) return fontFile + ": FreeType did not start";
        library.reset(made);
    }
    // A size is asked for too, so a font whose metrics make no sense is refused here.
    FT_Face parsed = read.empty() ? nullptr : OpenSized(library.get(), read, 32);
    if (!parsed)
        return fontFile + ": not a font FreeType can scale (damaged, or not TrueType/OpenType)";
    faces.clear();
    font.reset(parsed);  // it points into `read`, whose buffer a move keeps where it is
    bytes = std::move(read);
    fontName = fontFile;
    return "";
}

TextAtlas::Face& TextAtlas::FaceFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& slot = faces[pixelSize];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& f = *slot;
    f.pixelSize = pixelSize;
    if (!font) return f;
    f.font = OpenSized(library.get(), bytes, pixelSize);
    if (!f.font) return f;  // Load opened the same bytes; only memory can run out here
    f.shaper = hb_ft_font_create_referenced(f.font);
    hb_ft_font_set_load_flags(f.shaper, kLoadFlags);
    // The face's own scale, unrounded: line heights at fractions of a pixel as
    // the glyphs' advances are.
    const double scale = static_cast<double>(f.font->size->metrics.y_scale) / 65536.0 / 64.0;
    f.ascent = static_cast<float>(f.font->ascender * scale);
    f.descent = static_cast<float>(f.font->descender * scale);
    f.lineGap = static_cast<float>((f.font->height - f.font->ascender + f.font->descender) * scale);
    f.width = AtlasWidth(pixelSize);
    f.height = 16;
    f.coverage.assign(static_cast<size_t>(f.width) * f.height, 0);
    // The packer is given the tallest atlas at once; the coverage grows to the
    // rows it has used. One pixel of space keeps neighbours apart under
    // linear filtering: each glyph's rectangle has a row and a column more,
    // and the packer works one pixel in from the top and left.
    f.packer = std::make_unique<stbrp_context>();
    f.packerNodes.resize(static_cast<size_t>(f.width));
    stbrp_init_target(f.packer.get(), f.width - 1, kMaxSide - 1, f.packerNodes.data(),
                      static_cast<int>(f.packerNodes.size()));
    f.version = 1;
    return f;
}

bool TextAtlas::Bake(Face& f, uint32_t index, Face::Glyph& out) {
    // An outline larger than the atlas could never be packed: it is not
    // rendered either (a damaged font's glyph may span thousands of pixels).
    auto fitsAtlas = [&f](const FT_Glyph_Metrics& m) {
        return m.width / 64 + 3 < f.width && m.height / 64 + 3 < kMaxSide;
    };
    if (!f.font || FT_Load_Glyph(f.font, index, kLoadFlags) || !fitsAtlas(f.font->glyph->metrics) ||
        FT_Render_Glyph(f.font->glyph, FT_RENDER_MODE_NORMAL)) {
        if (reportedBroken.insert(index).second)
            Log::Warningf("{}: glyph {} cannot be drawn; a '?' is drawn instead", fontName, index);
        return false;
    }
    const FT_GlyphSlot slot = f.font->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    int x = 1, y = 1;
    if (w > 0 && h > 0) {
        stbrp_rect rect{};
        rect.w = w + 1;
        rect.h = h + 1;
        if (!stbrp_pack_rects(f.packer.get(), &rect, 1) || !rect.was_packed) return false;
        x = rect.x + 1;
        y = rect.y + 1;
        int height = f.height;
        while (y + h + 1 > height)
            height *= 2;
        if (height != f.height) {
            // Rows are top first, so the rasterised ones stay where they are;
            // only the atlas coordinates, fractions of the height, shrink.
            f.coverage.resize(static_cast<size_t>(f.width) * height, 0);
            const float shrink = static_cast<float>(f.height) / static_cast<float>(height);
            for (auto& [i, g] : f.glyphs) {
                g.t0 *= shrink;
                g.t1 *= shrink;
            }
            f.height = height;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, w,
                        &f.coverage[static_cast<size_t>(y + row) * f.width + x]);
        ++f.version;
    }
    const float fw = static_cast<float>(f.width), fh = static_cast<float>(f.height);
    const float x0 = static_cast<float>(slot->bitmap_left),
                y0 = -static_cast<float>(slot->bitmap_top);
    out = {x0,
           y0,
           x0 + static_cast<float>(w),
           y0 + static_cast<float>(h),
           static_cast<float>(x) / fw,
           static_cast<float>(y) / fh,
           static_cast<float>(x + w) / fw,
           static_cast<float>(y + h) / fh};
    return true;
}

const TextAtlas::Face::Glyph& TextAtlas::GlyphFor(Face& f, uint32_t index) {
    if (auto found = f.glyphs.find(index); found != f.glyphs.end()) return found->second;
    Face::Glyph baked{};
    if (!Bake(f, index, baked)) {
        // A '?' in its place; nothing at all when even that cannot be drawn.
        const uint32_t question = f.font ? FT_Get_Char_Index(f.font, '?') : 0;
        if (question != index) {
            if (auto q = f.glyphs.find(question); q != f.glyphs.end())
                baked = q->second;
            else if (Bake(f, question, baked))
                f.glyphs.emplace(question, baked);
        }
    }
    // Kept even when it fell back, so a full atlas is not tried every frame.
    return f.glyphs.emplace(index, baked).first->second;
}

void TextAtlas::ReportMissing(uint32_t codePoint) {
    // A box where a letter should be is a fault in the font or the text.
    if (reportedMissing.insert(codePoint).second)
        Log::Warningf("{}: no glyph for U+{:04X}; its missing-glyph box is drawn", fontName,
                      codePoint);
}

}  // namespace engine

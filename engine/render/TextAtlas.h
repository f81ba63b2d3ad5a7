// Text for the GUI pass and the UI's labels: a font baked with stb_truetype
// into one single-channel atlas per pixel size, and the layout of a label into
// quads (screen pixels from the top-left). Latin-1 has its places in the atlas
// from the start; each glyph is rasterised the first time it is laid out (one
// beyond Latin-1 into new space: the atlas grows as it needs), and a code point
// the font lacks shows the font's own missing-glyph box. No GL here: the renderer uploads the atlas
// again whenever its version changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Gui.h"
#include "engine/render/TextRun.h"

struct stbtt_fontinfo;

namespace engine {

class TextAtlas {
  public:
    struct Quad {
        float x0, y0, x1, y1;  ///< screen pixels, y down
        float s0, t0, s1, t1;  ///< atlas coordinates
    };
    /// One baked size: the coverage bitmap and each glyph's placement.
    struct Face {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<unsigned char> coverage;  ///< width * height, top row first
        int version = 0;
        float ascent = 0, descent = 0, lineGap = 0;  ///< pixels; descent is negative
        struct Glyph {
            float x0, y0, x1, y1;  ///< placement from the pen position
            float s0, t0, s1, t1;
            float advance;
        };
        /// Code points kFirst .. kFirst + glyphs.size() - 1; read through GlyphFor,
        /// which rasterises one into its place the first time.
        std::vector<Glyph> glyphs;
        /// Per entry of glyphs: the font's glyph index still to rasterise, or -1.
        std::vector<int> pending;
        /// Code points beyond Latin-1, each baked the first time it is laid out.
        std::unordered_map<uint32_t, Glyph> extra;
        float scale = 0;  ///< font units to pixels
        /// Where the next glyph baked on demand goes: a shelf of glyphs below
        /// the ones baked so far, its top row, the x it has reached, its height.
        int shelfTop = 0, shelfX = 1, shelfHeight = 0;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;  // printable ASCII and Latin-1
    /// An atlas grows (in height) up to this many pixels a side.
    static constexpr int kMaxSide = 4096;

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Reads the font asset `fontFile` ("fonts/DejaVuSans.ttf") of an asset
    /// folder; false (with `error`) when it cannot be used.
    bool Load(const std::string& assetsFolder, const std::string& fontFile, std::string& error);
    bool loaded() const { return !font.empty(); }

    /// The face of a pixel size, baked on first use (sizes are clamped to 4..256).
    Face& FaceFor(int pixelSize);
    /// The glyph of code point `cp` in `face` (one of this atlas's faces),
    /// baked into it first when it is new (Latin-1 included): a tab is a space, another control
    /// character a '?', and a code point the font has no glyph for shows its
    /// missing glyph (with one warning per code point that names the font: a
    /// box where a letter should be is a fault in the font or the text). Should
    /// the atlas be full, a '?'. A new glyph can move the
    /// others' atlas coordinates (the atlas grows), so read them after laying
    /// out the whole text.
    const Face::Glyph& GlyphFor(Face& face, uint32_t cp);
    /// Lays out `text` inside `rect` as `style` says, wrapped as LayoutRichText
    /// wraps; quads index `face`'s atlas.
    std::vector<Quad> Layout(const GuiRect& rect, const std::string& text, const GuiStyle& style,
                             const Face*& face);

  private:
    /// Rasterises glyph `index` of the font into the face's free space, growing
    /// the atlas when the glyph does not fit; false when it cannot grow further.
    bool Bake(Face& face, int index, Face::Glyph& out);

    std::vector<unsigned char> font;
    std::string fontName;
    std::unique_ptr<stbtt_fontinfo> info;
    std::unordered_set<uint32_t> reportedMissing;
    std::map<int, std::unique_ptr<Face>> faces;
};

/// One glyph of laid-out rich text.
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
/// regular ones when it has no font) and italic runs lean. Lines break where
/// the text says (a newline) and, in a rectangle with a width, at the last
/// space before a word would cross its right edge; a word wider than the
/// rectangle stays whole on its own line.
TextLayout LayoutRichText(TextAtlas& regular, TextAtlas& bold, const GuiRect& rect,
                          const std::vector<TextRun>& runs, TextAnchor alignment,
                          float pixelsPerUnit);

/// The fonts the UI's labels and the GUI pass draw with, beside the assets.
inline constexpr const char* kRegularFontFile = "fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "fonts/DejaVuSans-Bold.ttf";

}  // namespace engine

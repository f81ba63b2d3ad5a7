// The glyphs text is drawn with: a font read with FreeType and, per pixel size,
// one single-channel atlas its glyphs are rasterised into the first time text
// uses them, packed with stb_rect_pack (the atlas grows downwards as it needs,
// the glyphs already there keep their pixels). Glyphs are the font's own
// glyph indices, as the shaper (TextShaper.h) hands them out. No GL here: the
// renderer uploads the atlas again whenever its version changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct stbrp_context;
struct stbrp_node;

namespace engine {

struct ShapedRuns;

class TextAtlas {
  public:
    /// One size of the font: its atlas, its glyphs' placements and what the
    /// shaper needs to lay text out in it.
    struct Face {
        Face();
        ~Face();
        Face(const Face&) = delete;
        Face& operator=(const Face&) = delete;

        int pixelSize = 0;  ///< the font's ascent to its descent
        int width = 0, height = 0;
        std::vector<unsigned char> coverage;  ///< width * height, top row first
        int version = 0;
        float ascent = 0, descent = 0, lineGap = 0;  ///< pixels; descent is negative
        struct Glyph {
            float x0, y0, x1, y1;  ///< pixels from the pen on the baseline, y down
            float s0, t0, s1, t1;  ///< atlas coordinates
        };
        /// By glyph index, each rasterised the first time it is asked for.
        std::unordered_map<uint32_t, Glyph> glyphs;

        FT_FaceRec_* font = nullptr;             ///< FreeType's face, set to this size
        hb_font_t* shaper = nullptr;             ///< HarfBuzz over that face
        std::unique_ptr<ShapedRuns> shapedRuns;  ///< the shaper's memo (TextShaper.h)
        std::unique_ptr<stbrp_context> packer;
        std::vector<stbrp_node> packerNodes;
    };
    /// An atlas grows (in height) up to this many pixels a side.
    static constexpr int kMaxSide = 4096;

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Reads the font asset `fontFile` ("fonts/DejaVuSans.ttf") of an asset
    /// folder; the error line (naming the file) when it cannot be used, else "".
    [[nodiscard]] std::string Load(const std::string& assetsFolder, const std::string& fontFile);
    /// The same from the file's bytes; `fontFile` names it in the error.
    [[nodiscard]] std::string LoadBytes(std::vector<unsigned char> fileBytes,
                                        const std::string& fontFile);
    bool loaded() const { return font != nullptr; }
    const std::string& name() const { return fontName; }

    /// The face of a pixel size, made on first use (sizes are clamped to 4..256).
    /// Without a font it has no shaper, and no text lays out in it.
    Face& FaceFor(int pixelSize);
    /// Glyph `index` of `face` (one of this atlas's faces), rasterised into its
    /// atlas first when it is new. A glyph the font cannot draw (a damaged
    /// outline: one warning naming the font) or that no longer fits the atlas
    /// shows a '?'. A new glyph can move the others' atlas coordinates (the
    /// atlas grows), so read them after laying out the whole text.
    const Face::Glyph& GlyphFor(Face& face, uint32_t index);
    /// Warns, once per code point, that the font has no glyph for `codePoint`.
    void ReportMissing(uint32_t codePoint);

  private:
    /// Rasterises glyph `index` into the face's free space, growing the atlas
    /// when it does not fit; false when it cannot be drawn or cannot grow further.
    bool Bake(Face& face, uint32_t index, Face::Glyph& out);

    struct LibraryDone {
        void operator()(FT_LibraryRec_* library) const;
    };
    struct FaceDone {
        void operator()(FT_FaceRec_* face) const;
    };
    // Declared in this order so that the faces go first, then the font's
    // bytes they read, then the library.
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library;
    std::vector<unsigned char> bytes;
    std::unique_ptr<FT_FaceRec_, FaceDone> font;  ///< the font as read, for its metrics
    std::string fontName;
    std::unordered_set<uint32_t> reportedMissing;
    std::unordered_set<uint32_t> reportedBroken;
    std::map<int, std::unique_ptr<Face>> faces;
};

/// The fonts the UI's labels and the GUI pass draw with, beside the assets.
inline constexpr const char* kRegularFontFile = "fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "fonts/DejaVuSans-Bold.ttf";

}  // namespace engine

// The text atlas: a glyph is rasterised into its face the first time text
// uses it, the glyphs baked before keep their pixels when the atlas grows to
// take more, and a damaged font is refused with one line naming it, or, when
// only some of its outlines are damaged, draws a '?' in their place.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextShaper.h"
#include "tests/support/TestEngine.h"

namespace {
using engine::TextAtlas;
using Glyph = TextAtlas::Face::Glyph;

// Spelled as UTF-8 bytes, so the string doesn't depend on the compiler's source character set.
const std::string kNoteText = "\xE2\x99\xAA";  // ♪, which the font has

// The coverage under a glyph's atlas rectangle, row by row.
std::vector<unsigned char> Pixels(const TextAtlas::Face& face, const Glyph& g) {
    std::vector<unsigned char> out;
    // s and t are fractions of the atlas size, so multiplying by the size gives back whole pixels.
    // Adding 0.5 before truncating absorbs float error: a product of 36.9999 still becomes 37, not
    // 36.
    const int x0 = static_cast<int>(g.s0 * face.width + 0.5f);
    const int x1 = static_cast<int>(g.s1 * face.width + 0.5f);
    const int y0 = static_cast<int>(g.t0 * face.height + 0.5f);
    const int y1 = static_cast<int>(g.t1 * face.height + 0.5f);
    // The right and bottom edges are exclusive, so the result holds (x1 - x0) * (y1 - y0) bytes.
    // Two results are equal only if the coverage matches byte for byte.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            out.push_back(face.coverage[static_cast<size_t>(y) * face.width + x]);
    return out;
}
// Counts pixels more than half covered (129 to 255), so faint antialiased edges don't count as
// ink.
int Inked(const std::vector<unsigned char>& pixels) {
    int n = 0;
    for (unsigned char p : pixels)
        n += p > 128;
    return n;
}

// A file that can't be opened gives an empty vector, not an error, so callers must check what they
// got.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary: it closes at the end of this statement, so the bytes are on disk
    // before a Load reads them. Opening also truncates, so one path can be reused for several
    // cases.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Each test gets a new fixture, so its atlas starts with no glyphs baked by another test.
class TextAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Load reports failure through its returned text; an empty string means the font loaded.
        const std::string error = atlas.Load(ENCORE_ASSETS, engine::kRegularFontFile);
        ASSERT_EQ(error, "");
    }

    TextAtlas atlas;
    testing_support::TempDir temp;
    // Initialised from temp, so it must stay declared after it.
    std::filesystem::path folder = temp.path();
};

TEST_F(TextAtlasTest, AGlyphIsBakedOnceWhenFirstLaidOut) {
    TextAtlas::Face& face = atlas.FaceFor(32);
    const int version = face.version;
    EXPECT_TRUE(face.glyphs.empty()) << "nothing is rasterised before text asks for it";

    engine::GuiRect rect{0, 0, 400, 60};
    std::vector<engine::TextRun> runs = {{"a" + kNoteText + "b", {}}};
    std::vector<engine::GlyphQuad> quads =
        engine::LayoutRichText(atlas, atlas, rect, runs, engine::TextAnchor::UpperLeft, 1.0f)
            .glyphs;
    // One quad per character, in text order: 0 is 'a', 1 the note, 2 'b'. The checks below index
    // by this.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_GT(face.version, version) << "the renderer must upload the atlas again";
    EXPECT_EQ(face.glyphs.size(), 3u);
    const std::vector<engine::ShapedGlyph> note = engine::ShapeText(atlas, face, kNoteText);
    ASSERT_EQ(note.size(), 1u);
    const Glyph& g = *note[0].glyph;
    EXPECT_GT(note[0].advance, 10.0f);
    EXPECT_GT(g.x1 - g.x0, 5.0f);
    EXPECT_GT(g.y1 - g.y0, 10.0f);
    EXPECT_GT(Inked(Pixels(face, g)), 40) << "the note's pixels are in the atlas";
    // The pen moves on by the note's advance: 'b' starts that far after the note.
    EXPECT_EQ(quads[1].s0, g.s0);
    const Glyph& b = *engine::ShapeText(atlas, face, "b").front().glyph;
    // A quad's left corner is the pen position plus the glyph's own x0, so subtracting x0 leaves
    // the pen. The distance between the two pens is then the note's advance, whatever the shapes'
    // side margins.
    const float noteLeft = quads[1].corners[0].x - g.x0;
    const float bLeft = quads[2].corners[0].x - b.x0;
    EXPECT_FLOAT_EQ(bLeft - noteLeft, note[0].advance);

    const int baked = face.version;
    engine::LayoutRichText(atlas, atlas, rect, runs, engine::TextAnchor::UpperLeft, 1.0f);
    EXPECT_EQ(face.version, baked) << "a glyph baked once is not baked again";

    // The GUI pass's labels share the glyphs.
    engine::GuiStyle style;
    // The same size as the face above, so the label must land in that face and bake nothing new.
    style.fontSize = 32;
    const engine::TextLayout gui = engine::LayoutGuiText(atlas, rect, kNoteText, style);
    ASSERT_EQ(gui.glyphs.size(), 1u);
    EXPECT_EQ(gui.glyphs[0].face, &face);
    EXPECT_EQ(gui.glyphs[0].s0, g.s0);
    EXPECT_EQ(face.version, baked);
}

TEST_F(TextAtlasTest, GlyphsKeepTheirPixelsWhenTheAtlasGrows) {
    TextAtlas::Face& face = atlas.FaceFor(64);
    // Held by reference because the glyph is read again after the atlas grows. A row's t depends
    // on the height: row 64 is 0.25 of 256 rows but 0.125 of 512. A copy would keep the old
    // fraction and Pixels would read the wrong rows.
    const Glyph& a = *engine::ShapeText(atlas, face, "A").front().glyph;
    const Glyph& note = *engine::ShapeText(atlas, face, kNoteText).front().glyph;
    const std::vector<unsigned char> aBefore = Pixels(face, a), noteBefore = Pixels(face, note);
    const int height = face.height;

    // Greek, Cyrillic and the arrows: a few hundred glyphs more than fit.
    std::string text;
    // Code points from U+0080 to U+07FF take two UTF-8 bytes: the top five bits, then the low six.
    // U+0391 becomes CE 91.
    for (uint32_t cp = 0x391; cp <= 0x3C9; ++cp)
        text +=
            std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    for (uint32_t cp = 0x400; cp <= 0x4FF; ++cp)
        text +=
            std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    // From U+0800 on, three bytes are needed: U+2190 becomes E2 86 90. The three ranges add up to
    // 57 + 256 + 112 = 425 code points.
    for (uint32_t cp = 0x2190; cp <= 0x21FF; ++cp)
        text += std::string{static_cast<char>(0xE0 | (cp >> 12)),
                            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (cp & 0x3F))};
    std::vector<engine::TextRun> runs = {{text, {}}};
    // Scale 2 puts default-sized text in the 64 face, as scale 1 puts it in the 32 face in the
    // test above. The new glyphs therefore go into the very atlas being watched.
    std::vector<engine::GlyphQuad> quads =
        engine::LayoutRichText(atlas, atlas, {0, 0, 100000, 100}, runs,
                               engine::TextAnchor::UpperLeft, 2.0f)
            .glyphs;
    EXPECT_GT(face.height, height) << "the atlas grew to take them";
    EXPECT_EQ(face.width * face.height, static_cast<int>(face.coverage.size()));
    EXPECT_EQ(Pixels(face, a), aBefore);
    EXPECT_EQ(Pixels(face, note), noteBefore);

    // Every quad points at inked pixels inside the atlas, the last ones baked too.
    ASSERT_GT(quads.size(), 300u);
    for (size_t i : {size_t{0}, quads.size() / 2, quads.size() - 1}) {
        const engine::GlyphQuad& q = quads[i];
        EXPECT_LE(q.t1, 1.0f) << i;
        // Pixels reads only the four texture coordinates, so a glyph carrying just those is enough
        // to look under a quad.
        Glyph g{};
        g.s0 = q.s0, g.s1 = q.s1, g.t0 = q.t0, g.t1 = q.t1;
        EXPECT_GT(Inked(Pixels(face, g)), 10) << i;
    }
}

TEST_F(TextAtlasTest, ADamagedFontIsRefusedWithOneLineNamingIt) {
    const std::vector<unsigned char> good = ReadFile(ENCORE_ASSETS "/fonts/DejaVuSans.ttf");
    // Stops here if the font could not be read, since the "cut short" case is built from its first
    // third.
    ASSERT_GT(good.size(), 100000u);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a font", std::vector<unsigned char>(4096, 0x5A)},
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3)}},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "fonts/Damaged.ttf", c.bytes);
        TextAtlas damaged;
        const std::string error = damaged.Load(folder.string(), "fonts/Damaged.ttf");
        EXPECT_NE(error, "") << c.name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("fonts/Damaged.ttf: ", 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        // Text in a font that did not load lays out as nothing, not as a crash.
        EXPECT_TRUE(engine::LayoutRichText(damaged, damaged, {0, 0, 100, 100}, {{"Encore", {}}},
                                           engine::TextAnchor::UpperLeft, 1.0f)
                        .glyphs.empty())
            << c.name;
    }
}

// The offset and length of a table in a TrueType file (big-endian words).
struct Table {
    // A length of 0 stands for a table that was not found.
    size_t offset = 0, length = 0;
};
// Reads up to four bytes, most significant first: 01 02 gives 258. Reading past the end throws
// through at().
uint32_t Word(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b.at(at + static_cast<size_t>(i));
    return v;
}
// The table count is at byte 4, and 16-byte records follow the 12-byte header: tag, checksum,
// offset, length. Record 2 therefore starts at byte 44, with its offset at 52 and its length at
// 56.
Table FindTable(const std::vector<unsigned char>& b, const std::string& tag) {
    const uint32_t tables = Word(b, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (std::string(b.begin() + static_cast<std::ptrdiff_t>(record),
                        b.begin() + static_cast<std::ptrdiff_t>(record + 4)) == tag)
            return {Word(b, record + 8, 4), Word(b, record + 12, 4)};
    }
    return {};
}

TEST_F(TextAtlasTest, AGlyphWhoseOutlineIsDamagedDrawsAQuestionMark) {
    TextAtlas::Face& face = atlas.FaceFor(32);
    const std::vector<engine::ShapedGlyph> shaped = engine::ShapeText(atlas, face, "A?");
    ASSERT_EQ(shaped.size(), 2u);
    // The index comes from the intact font but holds for the damaged one too, as only outline
    // bytes are changed.
    const uint32_t a = shaped[0].index;

    // The font with the outline of 'A' made nonsense: more contours than it
    // has points for.
    std::vector<unsigned char> bytes = ReadFile(ENCORE_ASSETS "/fonts/DejaVuSans.ttf");
    const Table head = FindTable(bytes, "head"), loca = FindTable(bytes, "loca"),
                glyf = FindTable(bytes, "glyf");
    ASSERT_TRUE(head.length && loca.length && glyf.length);
    // Byte 50 of head selects the loca format: 1 means four-byte offsets, 0 means two-byte offsets
    // stored halved. For glyph 36, the entry is at byte 144 or at byte 72, and a short entry of
    // 100 means byte 200 of glyf.
    const bool longOffsets = Word(bytes, head.offset + 50, 2) == 1;
    const size_t start = glyf.offset + (longOffsets ? Word(bytes, loca.offset + 4 * a, 4)
                                                    : 2 * Word(bytes, loca.offset + 2 * a, 2));
    bytes.at(start) = 0x00, bytes.at(start + 1) = 0x05;  // five contours
    // The contour count and bounding box fill the outline's first 10 bytes. The five two-byte
    // contour end points follow, in bytes 10 to 19.
    for (size_t i = 10; i < 20; ++i)
        bytes.at(start + i) = 0xFF;  // each ending past any point
    WriteFile(folder / "fonts/Damaged.ttf", bytes);

    TextAtlas damaged;
    // The font still loads, because the damage matters only once the 'A' is drawn.
    ASSERT_EQ(damaged.Load(folder.string(), "fonts/Damaged.ttf"), "");
    // Discards lines logged so far, so the list compared below holds only what shaping causes.
    engine::Log::TakeLines();
    TextAtlas::Face& damagedFace = damaged.FaceFor(32);
    // 'A' twice shows that the warning comes once per glyph, not per use; the real '?' gives the
    // atlas position to compare with.
    const std::vector<engine::ShapedGlyph> laid = engine::ShapeText(damaged, damagedFace, "AA?");
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_EQ(laid[0].glyph->s0, laid[2].glyph->s0) << "a '?' where the 'A' should be";
    EXPECT_EQ(laid[0].glyph->t0, laid[2].glyph->t0);
    EXPECT_GT(Inked(Pixels(damagedFace, *laid[0].glyph)), 10);
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : engine::Log::TakeLines())
        warnings.push_back(line.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{"fonts/Damaged.ttf: glyph " + std::to_string(a) +
                                                  " cannot be drawn; a '?' is drawn instead"}));
}

}  // namespace

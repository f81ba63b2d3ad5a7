// The text atlas beyond Latin-1: a new code point is rasterised into the face
// the first time it is laid out, a code point the font lacks shows the font's
// missing glyph, and the glyphs baked before keep their pixels when the atlas
// grows to take more.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextAtlas.h"

namespace {
using engine::TextAtlas;
using Glyph = TextAtlas::Face::Glyph;

constexpr uint32_t kNote = 0x266A;        // ♪, which the font has
constexpr uint32_t kPrivateUse = 0xE000;  // which no font of ours has
constexpr uint32_t kIdeograph = 0x4E00;   // nor this one
const std::string kNoteText = "\xE2\x99\xAA";

class TextAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(atlas.Load(ENCORE_ASSETS, "fonts/DejaVuSans.ttf", error)) << error;
    }

    // The coverage under a glyph's atlas rectangle, row by row.
    static std::vector<unsigned char> Pixels(const TextAtlas::Face& face, const Glyph& g) {
        std::vector<unsigned char> out;
        const int x0 = static_cast<int>(g.s0 * face.width + 0.5f);
        const int x1 = static_cast<int>(g.s1 * face.width + 0.5f);
        const int y0 = static_cast<int>(g.t0 * face.height + 0.5f);
        const int y1 = static_cast<int>(g.t1 * face.height + 0.5f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.push_back(face.coverage[static_cast<size_t>(y) * face.width + x]);
        return out;
    }
    static int Inked(const std::vector<unsigned char>& pixels) {
        int n = 0;
        for (unsigned char p : pixels)
            n += p > 128;
        return n;
    }

    TextAtlas atlas;
};

TEST_F(TextAtlasTest, ANewCodePointIsBakedOnceWhenFirstLaidOut) {
    TextAtlas::Face& face = atlas.FaceFor(32);
    const int version = face.version;
    EXPECT_TRUE(face.extra.empty()) << "only Latin-1 is baked with the face";

    engine::GuiRect rect{0, 0, 400, 60};
    std::vector<engine::TextRun> runs = {{"a" + kNoteText + "b", {}}};
    std::vector<engine::GlyphQuad> quads =
        engine::LayoutRichText(atlas, atlas, rect, runs, engine::TextAnchor::UpperLeft, 1.0f)
            .glyphs;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_GT(face.version, version) << "the renderer must upload the atlas again";
    ASSERT_EQ(face.extra.count(kNote), 1u);
    const Glyph& note = face.extra.at(kNote);
    EXPECT_GT(note.advance, 10.0f);
    EXPECT_GT(note.x1 - note.x0, 5.0f);
    EXPECT_GT(note.y1 - note.y0, 10.0f);
    EXPECT_GT(Inked(Pixels(face, note)), 40) << "the note's pixels are in the atlas";
    // The pen moves on by the note's advance: 'b' starts that far after the note.
    EXPECT_EQ(quads[1].s0, note.s0);
    const float noteLeft = quads[1].corners[0].x - note.x0;
    const float bLeft = quads[2].corners[0].x - face.glyphs['b' - TextAtlas::kFirst].x0;
    EXPECT_FLOAT_EQ(bLeft - noteLeft, note.advance);

    const int baked = face.version;
    engine::LayoutRichText(atlas, atlas, rect, runs, engine::TextAnchor::UpperLeft, 1.0f);
    EXPECT_EQ(face.version, baked) << "a glyph baked once is not baked again";

    // The GUI pass's own layout shares the glyphs.
    const TextAtlas::Face* used = nullptr;
    engine::GuiStyle style;
    style.fontSize = 32;
    std::vector<TextAtlas::Quad> gui = atlas.Layout(rect, kNoteText, style, used);
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_EQ(used, &face);
    EXPECT_EQ(gui[0].s0, note.s0);
    EXPECT_EQ(face.version, baked);
}

TEST_F(TextAtlasTest, ACodePointTheFontLacksShowsItsMissingGlyph) {
    engine::Log::TakeLines();
    TextAtlas::Face& face = atlas.FaceFor(40);
    const Glyph& missing = atlas.GlyphFor(face, kPrivateUse);
    const Glyph& other = atlas.GlyphFor(face, kIdeograph);
    const Glyph& question = atlas.GlyphFor(face, '?');
    EXPECT_GT(missing.advance, 0.0f);
    EXPECT_GT(Inked(Pixels(face, missing)), 20) << "the missing glyph is a visible box";
    EXPECT_EQ(other.s0, missing.s0) << "code points the font lacks share one copy";
    EXPECT_EQ(other.t0, missing.t0);
    EXPECT_NE(missing.s0, question.s0) << "the font's missing glyph, not a question mark";
    EXPECT_NE(Pixels(face, missing), Pixels(face, question));

    // Each code point the font lacks is reported once, naming the font, at any size.
    atlas.GlyphFor(atlas.FaceFor(20), kPrivateUse);
    atlas.GlyphFor(atlas.FaceFor(20), kNote);
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : engine::Log::TakeLines())
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "fonts/DejaVuSans.ttf: no glyph for U+E000; its missing-glyph box is drawn",
                  "fonts/DejaVuSans.ttf: no glyph for U+4E00; its missing-glyph box is drawn"}));

    // Control characters are question marks and a tab a space, as before.
    EXPECT_EQ(&atlas.GlyphFor(face, 0x07), &question);
    EXPECT_EQ(&atlas.GlyphFor(face, '\t'), &atlas.GlyphFor(face, ' '));
}

TEST_F(TextAtlasTest, GlyphsKeepTheirPixelsWhenTheAtlasGrows) {
    TextAtlas::Face& face = atlas.FaceFor(64);
    const Glyph& a = atlas.GlyphFor(face, 'A');
    const Glyph& note = atlas.GlyphFor(face, kNote);
    const std::vector<unsigned char> aBefore = Pixels(face, a), noteBefore = Pixels(face, note);
    const int height = face.height;

    // Greek, Cyrillic and the arrows: a few hundred glyphs more than fit.
    std::string text;
    for (uint32_t cp = 0x391; cp <= 0x3C9; ++cp)
        text +=
            std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    for (uint32_t cp = 0x400; cp <= 0x4FF; ++cp)
        text +=
            std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    for (uint32_t cp = 0x2190; cp <= 0x21FF; ++cp)
        text += std::string{static_cast<char>(0xE0 | (cp >> 12)),
                            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (cp & 0x3F))};
    std::vector<engine::TextRun> runs = {{text, {}}};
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
        Glyph g{};
        g.s0 = q.s0, g.s1 = q.s1, g.t0 = q.t0, g.t1 = q.t1;
        EXPECT_GT(Inked(Pixels(face, g)), 10) << i;
    }
}

}  // namespace

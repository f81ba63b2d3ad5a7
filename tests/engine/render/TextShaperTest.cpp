// Shaping with the shipped font: pairs the font kerns sit closer than their
// letters' own advances, a code point the font lacks shows its missing glyph
// (one warning per code point, naming the font), and control characters and
// broken UTF-8 show as the characters they stand for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/TextShaper.h"

namespace {
using engine::ShapedGlyph;
using engine::TextAtlas;

class TextShaperTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(atlas.Load(ENCORE_ASSETS, engine::kRegularFontFile), ""); }
    std::vector<ShapedGlyph> Shape(const std::string& text, int size = 40) {
        return engine::ShapeText(atlas, atlas.FaceFor(size), text);
    }
    float Width(const std::string& text) {
        float width = 0;
        for (const ShapedGlyph& g : Shape(text))
            width += g.advance;
        return width;
    }

    TextAtlas atlas;
};

TEST_F(TextShaperTest, KernedPairsSitCloserThanTheirLettersAlone) {
    struct Case {
        const char* pair;
        bool kerned;
    };
    const Case cases[] = {{"AV", true}, {"Te", true}, {"Yo", true}, {"HH", false}, {"nn", false}};
    for (const Case& c : cases) {
        const std::string pair = c.pair;
        const float apart = Width(pair.substr(0, 1)) + Width(pair.substr(1));
        if (c.kerned)
            EXPECT_LT(Width(pair), apart - 1.0f) << pair;
        else
            EXPECT_FLOAT_EQ(Width(pair), apart) << pair;
    }
}

TEST_F(TextShaperTest, ACodePointTheFontLacksShowsItsMissingGlyph) {
    engine::Log::TakeLines();
    // U+E000 (private use) and U+4E00 (an ideograph): no font of ours has them.
    const std::vector<ShapedGlyph> lacking = Shape("\xEE\x80\x80\xE4\xB8\x80?");
    ASSERT_EQ(lacking.size(), 3u);
    const ShapedGlyph &missing = lacking[0], &other = lacking[1], &question = lacking[2];
    EXPECT_EQ(missing.index, 0u) << "the font's missing glyph";
    EXPECT_GT(missing.advance, 0.0f);
    EXPECT_GT(missing.glyph->y1 - missing.glyph->y0, 10.0f) << "a visible box";
    EXPECT_EQ(other.glyph, missing.glyph) << "code points the font lacks share one copy";
    EXPECT_NE(question.glyph, missing.glyph) << "the font's missing glyph, not a question mark";

    // Each code point the font lacks is reported once, naming the font, at any size.
    Shape("\xEE\x80\x80", 20);
    Shape("\xE2\x99\xAA", 20);  // ♪, which the font has
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : engine::Log::TakeLines())
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "fonts/DejaVuSans.ttf: no glyph for U+E000; its missing-glyph box is drawn",
                  "fonts/DejaVuSans.ttf: no glyph for U+4E00; its missing-glyph box is drawn"}));
}

TEST_F(TextShaperTest, ControlCharactersAndBrokenUtf8ShowAsWhatTheyStandFor) {
    const ShapedGlyph question = Shape("?").front(), space = Shape(" ").front();
    EXPECT_TRUE(space.space);
    EXPECT_FALSE(question.space);
    struct Case {
        const char* name;
        std::string text;
        const ShapedGlyph& shows;
        size_t count;
    };
    const Case cases[] = {
        {"a bell is a question mark", "\x07", question, 1},
        {"a tab is a space", "\t", space, 1},
        {"a stray continuation byte", "\x80", question, 1},
        {"a sequence cut short: each byte", "\xE2\x99", question, 2},
    };
    for (const Case& c : cases) {
        const std::vector<ShapedGlyph> shaped = Shape(c.text);
        ASSERT_EQ(shaped.size(), c.count) << c.name;
        for (const ShapedGlyph& g : shaped) {
            EXPECT_EQ(g.glyph, c.shows.glyph) << c.name;
            EXPECT_EQ(g.space, c.shows.space) << c.name;
            EXPECT_FLOAT_EQ(g.advance, c.shows.advance) << c.name;
        }
    }
}

}  // namespace

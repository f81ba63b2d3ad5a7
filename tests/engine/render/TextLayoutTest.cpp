// Laying text out in a rectangle with the shipped fonts (no GL): lines break
// at the text's own line breaks and at the last space before a word would
// cross the right edge; a word wider than the rectangle stays whole and no
// longer fits; the block's size says whether the text fits its rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace engine_tests {
namespace {

using engine::GuiRect;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextRun;
using engine::TextStyle;

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(regular.Load(ENCORE_ASSETS, engine::kRegularFontFile), "");
        ASSERT_EQ(bold.Load(ENCORE_ASSETS, engine::kBoldFontFile), "");
    }

    TextLayout Lay(const std::string& text, GuiRect rect, float size = 20.0f,
                   TextAnchor alignment = TextAnchor::UpperLeft) {
        TextStyle style;
        style.size = size;
        return engine::LayoutRichText(regular, bold, rect, {{text, style}}, alignment, 1.0f);
    }
    /// How wide `text` is on one line.
    float Width(const std::string& text, float size = 20.0f) {
        return Lay(text, {0, 0, 0, 0}, size).size.x;
    }

    engine::TextAtlas regular, bold;
};

TEST_F(TextLayoutTest, LinesBreakAtSpacesWithinTheWidthAndAtTheTextsOwnBreaks) {
    const std::string words = "one two three four";
    const float full = Width(words);
    struct Case {
        const char* name;
        std::string text;
        float width;  ///< 0: no width, no wrapping
        int lines;
    };
    const Case cases[] = {
        {"room for all", words, full + 1.0f, 1},
        {"no width: no wrapping", words, 0.0f, 1},
        {"just short: the last word moves down", words, full - 1.0f, 2},
        {"room for one word a line", words, Width("three") + 1.0f, 4},
        {"line breaks kept in a wide box", "one\ntwo", 1000.0f, 2},
        {"an empty line kept", "one\n\ntwo", 1000.0f, 3},
        {"breaks and wrapping together", "one two\nthree four", Width("three") + 1.0f, 4},
    };
    for (const Case& c : cases) {
        TextLayout laid = Lay(c.text, {10, 10, c.width, 500});
        EXPECT_EQ(laid.lines, c.lines) << c.name;
        if (c.width <= 0.0f) continue;
        EXPECT_LE(laid.size.x, c.width) << c.name;
        for (const auto& g : laid.glyphs)
            EXPECT_LE(g.corners[1].x, 10.0f + c.width + 1.0f) << c.name;
    }
}

TEST_F(TextLayoutTest, WrappedLinesStartAtTheLeftEdgeAndStackDown) {
    TextLayout laid = Lay("alpha beta gamma", {100, 50, Width("alpha beta") + 1.0f, 500});
    ASSERT_EQ(laid.lines, 2);
    // "gamma" starts its own line at the rectangle's left, below the first.
    const auto& first = laid.glyphs.front();
    const auto& g = laid.glyphs[std::string("alphabeta").size()];
    EXPECT_NEAR(g.corners[0].x, first.corners[0].x, 2.0f);
    EXPECT_GT(g.corners[0].y, first.corners[0].y + 15.0f);
}

TEST_F(TextLayoutTest, CentredLinesAreCentredEachOnItsOwnWidth) {
    const float width = Width("alpha beta") + 1.0f;
    TextLayout laid = Lay("alpha beta gamma", {0, 0, width, 500}, 20.0f, TextAnchor::UpperCenter);
    ASSERT_EQ(laid.lines, 2);
    const auto& gamma = laid.glyphs[std::string("alphabeta").size()];
    EXPECT_NEAR(gamma.corners[0].x, (width - Width("gamma")) / 2, 2.0f);
}

TEST_F(TextLayoutTest, FitsSaysWhetherTheBlockLiesInItsRectangle) {
    const float word = Width("unbreakable");
    struct Case {
        const char* name;
        std::string text;
        glm::vec2 area;
        bool fits;
    };
    const Case cases[] = {
        {"one line in a roomy box", "short words", {1000, 100}, true},
        {"wrapped into a tall enough box", "short words here", {Width("short words"), 200}, true},
        {"wrapped below a low box", "short words here and more", {Width("short"), 30}, false},
        {"a word wider than the box", "unbreakable", {word / 2, 200}, false},
        {"a word that just fits", "unbreakable", {word, 200}, true},
    };
    for (const Case& c : cases) {
        TextLayout laid = Lay(c.text, {0, 0, c.area.x, c.area.y});
        EXPECT_EQ(laid.FitsIn(c.area), c.fits)
            << c.name << ": " << laid.size.x << "x" << laid.size.y;
    }
    // A word too wide for its box stays whole on one line.
    EXPECT_EQ(Lay("unbreakable", {0, 0, word / 2, 200}).lines, 1);
}

TEST_F(TextLayoutTest, StyledRunsWrapAsOneText) {
    TextStyle big, small;
    big.size = 40.0f;
    big.bold = true;
    small.size = 20.0f;
    const std::vector<TextRun> runs = {{"Big title ", big}, {"and small words after it", small}};
    TextLayout wide =
        engine::LayoutRichText(regular, bold, {0, 0, 2000, 500}, runs, TextAnchor::UpperLeft, 1.0f);
    ASSERT_EQ(wide.lines, 1);
    TextLayout narrow = engine::LayoutRichText(regular, bold, {0, 0, wide.size.x * 0.6f, 500}, runs,
                                               TextAnchor::UpperLeft, 1.0f);
    EXPECT_EQ(narrow.lines, 2);
    EXPECT_LE(narrow.size.x, wide.size.x * 0.6f);
    // Both lines count in the height: more than the big line alone.
    EXPECT_GT(narrow.size.y, wide.size.y + 15.0f);
}

}  // namespace
}  // namespace engine_tests

// Reading a label's rich-text tags into styled runs: bold, italic, colour and
// size, nested and closed in any order; a tag left open runs to the end;
// whatever is not a tag the table knows stays in the text as written.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace engine_tests {
namespace {

using engine::TextRun;
using engine::TextStyle;

// Colour channels run from 0 to 1 in the order red, green, blue, alpha, and these constants are
// all opaque.
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};
// The colour of #FFCC33. Dividing the bytes by 255 gives 1, 0.8 and 0.2, and writing the division
// out matters because the runs are compared with == and not within a tolerance.
const glm::vec4 kGold{1, 0xcc / 255.0f, 0x33 / 255.0f, 1};

// The style the parser starts from, so text outside the tags is expected to come back with exactly
// this. Its size of 40 is also what an outermost percentage is taken of: size=150% gives 60.
TextStyle Base() {
    return TextStyle{false, false, kWhite, 40.0f};
}
// The defaults repeat the white and the 40 of Base(), so an expectation names just what its tags
// change. If Base() changes, these have to change with it.
TextStyle With(bool bold, bool italic, glm::vec4 color = kWhite, float size = 40.0f) {
    return TextStyle{bold, italic, color, size};
}

// Spells runs out for a failure message. The quotes around the text make leading and trailing
// spaces visible, as in 'a ' and ' word'.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        out += fmt::format("['{}' b={} i={} rgba=({},{},{},{}) size={}] ", r.text, r.style.bold,
                           r.style.italic, r.style.color.r, r.style.color.g, r.style.color.b,
                           r.style.color.a, r.style.size);
    return out;
}

// Compares the whole list of runs, so where the text is split counts as much as the styles.
// Neighbours of one style come back joined: in <b>a<b>b</b>c</b>d the inner close leaves the outer
// bold in force, giving a single "abc" and then a plain "d". Empty text gives no run, not one
// empty run.
TEST(RichText, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const TextStyle plain = Base(), bold = With(true, false), italic = With(false, true);
    // A percentage is taken of the size in force where the tag stands: within size=50, size=50%
    // gives 25, not half of the base 40. A rejected tag does not swallow what follows: in
    // <b<i>x</i> the text "<b" is kept and the italic tag after it is still read. A close that
    // carries a value is no close, so </color=red> stays as text and is itself red.
    const std::vector<Case> cases = {
        {"plain words", {{"plain words", plain}}},
        {"", {}},
        {"a <b>bold</b> word", {{"a ", plain}, {"bold", bold}, {" word", plain}}},
        {"<i>lean</i>", {{"lean", italic}}},
        // nesting, and the styles coming back in order
        {"<b>x<i>y</i>z</b>", {{"x", bold}, {"y", With(true, true)}, {"z", bold}}},
        {"<b>a<b>b</b>c</b>d", {{"abc", bold}, {"d", plain}}},
        // closed out of order: each close puts back only its own part
        {"<b><i>x</b>y</i>z", {{"x", With(true, true)}, {"y", italic}, {"z", plain}}},
        // left open: to the end
        {"one <b>two three", {{"one ", plain}, {"two three", bold}}},
        // unknown tags, closes with nothing open, and a stray '<' stay as text
        {"<u>under</u>", {{"<u>under</u>", plain}}},
        {"x</b>y", {{"x</b>y", plain}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", plain}}},
        {"<b<i>x</i>", {{"<b", plain}, {"x", italic}}},
        {"<b", {{"<b", plain}}},
        {"<>", {{"<>", plain}}},
        {"< b>x", {{"< b>x", plain}}},
        {"<b=1>x", {{"<b=1>x", plain}}},
        // names are read without regard to case
        {"<B>x</b>", {{"x", bold}}},
        // colours
        {"<color=#ff0000>r</color>", {{"r", With(false, false, kRed)}}},
        {"<color=#FFCC33>g</color>", {{"g", With(false, false, kGold)}}},
        {"<color=#ff000080>h</color>", {{"h", With(false, false, {1, 0, 0, 128 / 255.0f})}}},
        {"<color=#f00>s</color>", {{"s", With(false, false, kRed)}}},
        {"<color=#f008>s</color>", {{"s", With(false, false, {1, 0, 0, 0x88 / 255.0f})}}},
        {"<color=red>n</color>", {{"n", With(false, false, kRed)}}},
        {"<color=Orange>n</color>", {{"n", With(false, false, {1, 0xa5 / 255.0f, 0, 1})}}},
        {"<color=\"red\">q</color>", {{"q", With(false, false, kRed)}}},
        {"<color=#ff0000>a<color=lime>b</color>c</color>d",
         {{"a", With(false, false, kRed)},
          {"b", With(false, false, {0, 1, 0, 1})},
          {"c", With(false, false, kRed)},
          {"d", plain}}},
        {"<color=#ggg>x</color>", {{"<color=#ggg>x</color>", plain}}},
        {"<color=#12345>x", {{"<color=#12345>x", plain}}},
        {"<color=nocolour>x", {{"<color=nocolour>x", plain}}},
        {"<color>x</color>", {{"<color>x</color>", plain}}},
        {"<color=red>x</color=red>", {{"x</color=red>", With(false, false, kRed)}}},
        // sizes: reference pixels, or a share of the size around
        {"<size=20>s</size>m", {{"s", With(false, false, kWhite, 20)}, {"m", plain}}},
        {"<size=150%>s</size>", {{"s", With(false, false, kWhite, 60)}}},
        {"<size=50>a<size=50%>b</size></size>",
         {{"a", With(false, false, kWhite, 50)}, {"b", With(false, false, kWhite, 25)}}},
        {"<size=0>x", {{"<size=0>x", plain}}},
        {"<size=-4>x", {{"<size=-4>x", plain}}},
        {"<size=big>x", {{"<size=big>x", plain}}},
        {"<size=>x", {{"<size=>x", plain}}},
        // line breaks stay in the runs; styles carry across them
        {"<b>one\ntwo</b>", {{"one\ntwo", bold}}},
        {"<b><color=red><size=10><i>all</i></size></color></b>",
         {{"all", With(true, true, kRed, 10)}}},
    };
    for (const Case& c : cases) {
        // Parsing starts afresh from Base() for each text, so a tag left open in one case cannot
        // colour the next.
        std::vector<TextRun> runs = engine::ParseRichText(c.text, Base());
        EXPECT_EQ(runs, c.runs) << c.text << "\n got: " << Describe(runs)
                                << "\n want: " << Describe(c.runs);
    }
}

// Tries the colour reader by itself, without a tag around the value, so a refusal shows up as an
// empty optional instead of as text left in place.
TEST(RichText, TagColoursReadEveryForm) {
    struct Case {
        const char* value;
        // Empty where the value must be refused.
        std::optional<glm::vec4> color;
    };
    // In the short forms each digit stands for itself twice: the 4 of #0f04 is 0x44, or 68 of 255.
    // With no alpha digits the colour is opaque. Hex digits need the leading '#', and a name has
    // to match in full, so "redd" is refused.
    const std::vector<Case> cases = {
        {"#000000", glm::vec4(0, 0, 0, 1)},
        {"#00ff0040", glm::vec4(0, 1, 0, 0x40 / 255.0f)},
        {"#0f0", glm::vec4(0, 1, 0, 1)},
        {"#0f04", glm::vec4(0, 1, 0, 0x44 / 255.0f)},
        {"#AbCdEf", glm::vec4(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1)},
        {"white", glm::vec4(1, 1, 1, 1)},
        {"GREY", glm::vec4(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1)},
        {"#", std::nullopt},
        {"#12", std::nullopt},
        {"#1234567", std::nullopt},
        {"#12345g", std::nullopt},
        {"ff0000", std::nullopt},
        {"", std::nullopt},
        {"redd", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<glm::vec4> got = engine::ParseTagColor(c.value);
        // Stops the test on a mismatch. Past this line a filled `got` means c.color is filled too,
        // which the channel loop relies on when it dereferences both.
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.value;
        if (!got) continue;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((*got)[k], (*c.color)[k], 1e-6f) << c.value << " channel " << k;
    }
}

// Stripping agrees with parsing on what a tag is: the bold and colour tags go, while the unknown
// <u> pair stays because it would be drawn as text.
TEST(RichText, StrippedTextIsWhatShows) {
    EXPECT_EQ(engine::StripRichText("<b>Vol</b>ume <color=red>7</color> <u>x</u>"),
              "Volume 7 <u>x</u>");
    // A tag that is not closed is removed as well, and the line break is kept.
    EXPECT_EQ(engine::StripRichText("<size=20>a\nb"), "a\nb");
}

}  // namespace
}  // namespace engine_tests

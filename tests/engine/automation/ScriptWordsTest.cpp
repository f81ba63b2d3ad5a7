// The words of an automation line: numbers are refused outside their range
// (nan, infinities and values no command could mean included) with an error
// that names the value as written, before any command converts them.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/automation/ScriptWords.h"

namespace {

namespace w = engine::script_words;

// One word and what reading it must give. The bounds are doubles for both readers, and the
// whole-number cases cast them to long long, which is exact for the bounds used here. When error
// is set, value is only a filler 0.
struct NumberCase {
    const char* words;
    double lo, hi;
    bool whole;
    const char* error;  ///< nullptr: read
    double value;
};

class ScriptNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ScriptNumberTest, ReadsInRangeAndRefusesTheRestByName) {
    const NumberCase& c = GetParam();
    std::string_view rest = c.words;
    try {
        // A refused word leaves by the exception, so v exists only for a word that was read.
        double v =
            c.whole
                ? static_cast<double>(w::WholeNumber(rest, "count", static_cast<long long>(c.lo),
                                                     static_cast<long long>(c.hi)))
                : w::Number(rest, "count", c.lo, c.hi);
        EXPECT_FALSE(c.error) << c.words << " should be refused, read " << v;
        EXPECT_EQ(v, c.value);
    } catch (const w::Error& e) {
        // This must stop the test when error is null: the comparison below would otherwise build
        // text from a null pointer.
        ASSERT_TRUE(c.error) << c.words << ": " << e.message;
        EXPECT_EQ(e.message, c.error);
    }
}

// The messages below spell this limit out as 1000000000, so changing the constant means changing
// those texts too.
constexpr double kBig = w::kLargestNumber;

// The cases separate three refusals: not a number, out of range, not whole. 1e400 is too big even
// for a double, yet gets the range message. 1e20 is past long long (about 9.2e18), so its range
// has to be checked while it is still a double; 3000000000 fits long long but not int. Bounds are
// inclusive: 10000000 and -2147483648 are read.
INSTANTIATE_TEST_SUITE_P(
    Words, ScriptNumberTest,
    ::testing::Values(
        NumberCase{"0.5", -kBig, kBig, false, nullptr, 0.5},
        NumberCase{"-1e9", -kBig, kBig, false, nullptr, -1e9},
        NumberCase{"1e300", -kBig, kBig, false,
                   "count must be from -1000000000 to 1000000000, not '1e300'", 0},
        NumberCase{"1e400", -kBig, kBig, false,
                   "count must be from -1000000000 to 1000000000, not '1e400'", 0},
        NumberCase{"nan", -kBig, kBig, false,
                   "count must be from -1000000000 to 1000000000, not 'nan'", 0},
        NumberCase{"-inf", -kBig, kBig, false,
                   "count must be from -1000000000 to 1000000000, not '-inf'", 0},
        NumberCase{"infinity", -kBig, kBig, false,
                   "count must be from -1000000000 to 1000000000, not 'infinity'", 0},
        NumberCase{"1e30", 0, 86400, false, "count must be from 0 to 86400, not '1e30'", 0},
        NumberCase{"-0.1", 0, 86400, false, "count must be from 0 to 86400, not '-0.1'", 0},
        NumberCase{"12x", -kBig, kBig, false, "count must be a number, not '12x'", 0},
        NumberCase{"10000000", 0, 10'000'000, true, nullptr, 10'000'000},
        NumberCase{"1e17", 0, 10'000'000, true, "count must be from 0 to 10000000, not '1e17'", 0},
        NumberCase{"2.5", 0, 10'000'000, true, "count must be a whole number, not '2.5'", 0},
        NumberCase{"1e20", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true,
                   "count must be from -2147483648 to 2147483647, not '1e20'", 0},
        NumberCase{"3000000000", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   true, "count must be from -2147483648 to 2147483647, not '3000000000'", 0},
        NumberCase{"-2147483648", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   true, nullptr, -2147483648.0}));

TEST(ScriptWords, AnErrorKeepsItsWholeTextAndQuotesLongWordsShort) {
    // The length is given because the literal alone would end at the NUL. The message is then 9
    // characters up to the quote, 3 for the word and 1 closing quote: 13.
    std::string nul("a\0b", 3);
    w::Error e("unknown '" + nul + "'");
    EXPECT_EQ(e.message.size(), 13u);  // what() would stop at the NUL
    std::string_view rest =
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
    try {
        // No bounds are passed, so the defaults apply. The word is longer than 200 letters, and
        // the error keeps the first 200 and adds three dots.
        w::Number(rest, "x");
        FAIL() << "a word of letters is no number";
    } catch (const w::Error& error) {
        EXPECT_EQ(error.message, "x must be a number, not '" + std::string(200, 'x') + "...'");
    }
}

}  // namespace

// Floats as text: the shortest text that reads back as the same float, laid
// out as std::to_chars lays it out, and a reader that takes what
// std::from_chars takes, on every standard library.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatText.h"

namespace {

using engine::FloatFromChars;
using engine::FloatText;
using engine::ParseFloat;

// Copies the bits instead of casting a pointer, which the aliasing rules forbid. 0x3f800000 gives
// 1.0f and 0x80000000 gives -0.0f.
float FromBits(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The inverse of FromBits. Comparing bits tells -0 from 0, which == treats as equal.
uint32_t Bits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The layout goes by length. 0.0001 takes 6 characters against 5 for 1e-04, so scientific wins;
// 0.00012 and 1.2e-04 both take 7, so fixed wins the tie. 16777217 is 2^24 + 1, which a float
// can't hold, so the literal is already 16777216 before it is written.
TEST(FloatText, WritesTheShortestTextInToCharsLayout) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.7f, "0.7"},
        {7.0f, "7"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.001f, "0.001"},   // fixed and scientific ("1e-03") tie: fixed
        {0.0001f, "1e-04"},  // scientific is shorter
        {0.00012f, "0.00012"},
        {1e10f, "1e+10"},
        {123456.0f, "123456"},
        {123456792.0f, "123456792"},  // the value itself, not 123456790
        {16777217.0f, "16777216"},
        {1.5e13f, "1.5e+13"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatText(c.value), c.text);
    }
}

// The same length rule for doubles: 2^60 takes 19 digits in full but 21 characters in scientific
// form. The exponent has at least two digits, as in 1e+09, and three where needed, as in 5e-324.
TEST(FloatText, WritesDoublesInTheSameLayout) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1e9, "1e+09"},
        {123456.0, "123456"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1152921504606846976.0,
         "1152921504606846976"},  // 2^60: the value, not 1.152921504606847e+18
        {1e-7, "1e-07"},
        {5e-324, "5e-324"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatText(c.value), c.text);
    }
}

TEST(FloatText, EveryTextReadsBackAsTheSameFloat) {
    // A sweep over all the bit patterns, every sign and exponent.
    for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 7919) {
        // The counter is 64 bits wide because a 32-bit one would wrap and never pass 0xffffffff.
        // One exponent covers 2^23 patterns, far more than the step of 7919, so the sweep of about
        // 540,000 patterns lands in each of them.
        const float v = FromBits(static_cast<uint32_t>(bits));
        // A NaN equals nothing, and the text does not carry its payload bits, so it can't come
        // back bit for bit.
        if (std::isnan(v)) continue;
        const std::string text = FloatText(v);
        // Starts at 1 so that a reader that reports success without storing anything fails on the
        // very first pattern, zero.
        float back = 1.0f;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        ASSERT_EQ(Bits(back), Bits(v)) << text;
        double wide = 0;
        ASSERT_TRUE(ParseFloat(text, wide)) << text;
        // Reading the text as a double and narrowing it must not end on a neighbouring float. This
        // compares values, so the sign of zero is checked only by the bit comparison above.
        ASSERT_EQ(static_cast<float>(wide), v) << text;
    }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has floating-point to_chars, the text is its text.
TEST(FloatText, MatchesTheStandardLibrarysToChars) {
    // A different start and step from the round-trip sweep, so mostly other patterns. NaNs stay
    // in, since only texts are compared here.
    for (uint64_t bits = 3; bits <= 0xffffffffu; bits += 4099) {
        const float v = FromBits(static_cast<uint32_t>(bits));
        char buf[64];
        // The shortest form of a float or double takes at most 24 characters, so 64 are plenty.
        // to_chars writes no terminating NUL; the text is what lies between buf and end.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ec, std::errc());
        ASSERT_EQ(FloatText(v), std::string(buf, end)) << "bits " << bits;
    }
}

TEST(FloatText, MatchesTheStandardLibrarysToCharsForDoubles) {
    // The 64-bit patterns are too many to step through, so they are drawn at random. The fixed
    // seed gives the same ones on each run, and a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ec, std::errc());
        ASSERT_EQ(FloatText(v), std::string(buf, end)) << "bits " << bits;
    }
}
#endif

// The end counts the characters that belong to the number, even when its value is refused: 1e999x
// stops at 5, before the x. The long spelling of infinity is taken whole, 8 characters and not 3.
TEST(FloatFromChars, StopsWhereFromCharsStopsAndSaysWhy) {
    struct Case {
        const char* text;
        size_t end;
        std::errc ec;
    };
    const Case cases[] = {
        {"1.5x", 3, std::errc()},
        {"-2e3 left", 4, std::errc()},
        {"1e999x", 5, std::errc::result_out_of_range},
        {"1e-999", 6, std::errc::result_out_of_range},
        {"infinity!", 8, std::errc()},
        {"x1", 0, std::errc::invalid_argument},
        {"+1", 0, std::errc::invalid_argument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        double v = 42.0;
        auto [end, ec] = FloatFromChars(text.data(), text.data() + text.size(), v);
        EXPECT_EQ(static_cast<size_t>(end - text.data()), c.end);
        EXPECT_EQ(ec, c.ec);
        if (ec != std::errc()) {
            EXPECT_EQ(v, 42.0) << "a refused number leaves the value alone";
        }
    }
}

// Text left over after the number refuses the whole: 1e reads as 1 with the e left, 0x10 as 0 with
// x10 left, infinite as inf with inite left. 0e999 is still zero, so its huge exponent does no
// harm.
TEST(ParseFloat, TakesTheWholeTextAsFromCharsWould) {
    struct Case {
        const char* text;
        bool asFloat;
        bool asDouble;
    };
    const Case cases[] = {
        {"1.5", true, true},     {"-2e3", true, true},      {"1E-2", true, true},
        {".5", true, true},      {"5.", true, true},        {"0e999", true, true},
        {"inf", true, true},     {"-Infinity", true, true}, {"nan", true, true},
        {"1e-45", true, true},   // the smallest subnormal float
        {"1e39", false, true},   // past the float's range
        {"1e-50", false, true},  // so small it would be zero
        {"1e309", false, false}, {"1e-400", false, false},  {"", false, false},
        {" 1", false, false},    {"1 ", false, false},      {"+1", false, false},
        {"1,5", false, false},   {"0x10", false, false},    {"1e", false, false},
        {"-", false, false},     {".", false, false},       {"infinite", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float f = 42.0f;
        EXPECT_EQ(ParseFloat(c.text, f), c.asFloat);
        if (!c.asFloat) {
            EXPECT_EQ(f, 42.0f) << "a refused text leaves the value alone";
        }
        double d = 42.0;
        EXPECT_EQ(ParseFloat(c.text, d), c.asDouble);
        if (!c.asDouble) {
            EXPECT_EQ(d, 42.0);
        }
    }
    // The table checks only whether a text is taken; these two check the value stored. 0.1 read by
    // way of a float would come out as about 0.10000000149 and fail.
    float f = 0;
    ASSERT_TRUE(ParseFloat("0.7", f));
    EXPECT_EQ(f, 0.7f);
    double d = 0;
    ASSERT_TRUE(ParseFloat("0.1", d));
    EXPECT_EQ(d, 0.1);
}

}  // namespace

// The player's settings document: its exact bytes, reading it back, the
// sensitivities and text sizes put right, and the documents it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/core/PlayerSettings.h"

namespace {
using encore::FixLookSensitivity;
using encore::FixTextSize;
using encore::NextTextSize;
using encore::PlayerSettings;
using encore::ReadPlayerSettingsXml;
using encore::WritePlayerSettingsXml;

/// A setting's value, what it is put right to and what the fix says ("" when it was good).
struct FixCase {
    float given, kept;
    const char* says;
};

/// The fix keeps or corrects the value with the line expected, and a document
/// written with the given value reads back as the corrected one: a bad value
/// is never written as it was.
void ExpectPutRight(const FixCase& c, std::string (*fix)(float&), float PlayerSettings::*field) {
    SCOPED_TRACE(c.given);
    float value = c.given;
    // The fix corrects the value in place and returns what it has to say: 9 as a sensitivity
    // becomes 2 with a message, 1 stays 1 with an empty string.
    const std::string said = fix(value);
    EXPECT_EQ(value, c.kept);
    // An empty expectation needs its own comparison, because searching for an empty string
    // succeeds in any text and would let an unwanted message pass.
    if (*c.says == '\0')
        EXPECT_EQ(said, "");
    else
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    PlayerSettings settings;
    // The setting gets the value as given, not the corrected one, so the path through the document
    // has to put it right by itself. The member pointer lets one check serve both settings.
    settings.*field = c.given;
    PlayerSettings read;
    ASSERT_EQ(ReadPlayerSettingsXml(WritePlayerSettingsXml(settings), read), "");
    // Plain equality works for the NaN rows too, since the value kept is always a finite number.
    EXPECT_EQ(read.*field, c.kept);
}

TEST(PlayerSettingsXml, DefaultDocumentIsExactlyTheseBytes) {
    // Unlike the save document, this one has no byte order mark before the declaration and ends
    // with a line break.
    EXPECT_EQ(WritePlayerSettingsXml(PlayerSettings{}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Settings>\n"
              "  <lookSensitivity>1</lookSensitivity>\n"
              "  <invertLook>false</invertLook>\n"
              "  <captions>true</captions>\n"
              "  <textSize>1</textSize>\n"
              "</Settings>\n");
}

TEST(PlayerSettingsXml, WhatIsWrittenReadsBackTheSame) {
    // All values are ones the settings offer, so no correction interferes with the comparison. The
    // fourth row leaves out the text size, which then keeps its default of 1.
    const PlayerSettings cases[] = {
        {},
        {0.2f, true, false, 1.25f},
        {2.0f, false, false, 1.5f},
        {0.7f, true, true},
        {1.3f, false, true, 1.5f},
    };
    for (const PlayerSettings& c : cases) {
        const std::string text = WritePlayerSettingsXml(c);
        SCOPED_TRACE(text);
        PlayerSettings read;
        ASSERT_EQ(ReadPlayerSettingsXml(text, read), "");
        EXPECT_EQ(read.lookSensitivity, c.lookSensitivity);
        EXPECT_EQ(read.invertLook, c.invertLook);
        EXPECT_EQ(read.captions, c.captions);
        EXPECT_EQ(read.textSize, c.textSize);
    }
}

TEST(PlayerSettingsXml, MissingElementsKeepTheirDefaultsAndUnknownOnesAreSkipped) {
    PlayerSettings read;
    // The captions value is padded and written as 0, which reads as false. Captions are on by
    // default, so the false below can only come from the document.
    ASSERT_EQ(ReadPlayerSettingsXml(
                  "<Settings><captions> 0 </captions><shoeSize>44</shoeSize></Settings>", read),
              "");
    EXPECT_EQ(read.lookSensitivity, 1.0f);
    EXPECT_FALSE(read.invertLook);
    EXPECT_FALSE(read.captions);
    EXPECT_EQ(read.textSize, 1.0f) << "a file from before the text size shows text as designed";
}

TEST(PlayerSettingsXml, RefusesDocumentsItCannotUse) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The second case lacks its closing tag; the third is sound XML, but with the root of the save
    // document. A value with a comma is refused as a whole, not read as the 1 before the comma,
    // and the message quotes the text it could not use.
    const Case cases[] = {
        {"", "not XML"},
        {"<Settings><captions>true</captions>", "not XML"},
        {"<GameData><audio><musicVolume>0.5</musicVolume></audio></GameData>",
         "no Settings element"},
        {"<Settings><lookSensitivity>fast</lookSensitivity></Settings>",
         "lookSensitivity 'fast' is not a number"},
        {"<Settings><lookSensitivity>1,5</lookSensitivity></Settings>",
         "lookSensitivity '1,5' is not a number"},
        {"<Settings><invertLook>yes</invertLook></Settings>",
         "invertLook 'yes' is not true or false"},
        {"<Settings><captions></captions></Settings>", "captions '' is not true or false"},
        {"<Settings><textSize>large</textSize></Settings>", "textSize 'large' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerSettings read;
        std::string error = ReadPlayerSettingsXml(c.text, read);
        // Looks for a part of the message, so the wording around it may change without breaking
        // the test.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(PlayerSettingsXml, SensitivitiesOutsideTheRangeArePutRightAndNeverWritten) {
    // A finite value outside the range goes to the nearer limit: 0.01 to 0.05, 9 to 2. NaN and
    // infinity go to the default of 1 instead, so infinity does not become 2. Both limits
    // themselves are accepted unchanged.
    const FixCase cases[] = {
        {1.0f, 1.0f, ""},
        {0.2f, 0.2f, ""},  // the slowest the settings once offered: still read as it was
        {0.05f, 0.05f, ""},
        {2.0f, 2.0f, ""},
        {0.01f, 0.05f, "lookSensitivity 0.01 is outside 0.05 to 2, using 0.05"},
        {9.0f, 2.0f, "lookSensitivity 9 is outside 0.05 to 2, using 2"},
        {-1.0f, 0.05f, "using 0.05"},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, "is not a finite number, using 1"},
        {std::numeric_limits<float>::infinity(), 1.0f, "is not a finite number, using 1"},
    };
    for (const FixCase& c : cases)
        ExpectPutRight(c, FixLookSensitivity, &PlayerSettings::lookSensitivity);
}

TEST(PlayerSettingsXml, TextSizesAreTheOnesOfferedAndCycleInOrder) {
    // The nearest size offered wins: 1.3 is 0.05 from 1.25 but 0.2 from 1.5, while 1.4 is 0.15
    // from 1.25 and 0.1 from 1.5. Values beyond either end take the end size, and those that are
    // not finite take 1.
    const FixCase cases[] = {
        {1.0f, 1.0f, ""},
        {1.25f, 1.25f, ""},
        {1.5f, 1.5f, ""},
        {1.3f, 1.25f, "textSize 1.3 is not one of 1, 1.25, 1.5, using 1.25"},
        {1.4f, 1.5f, "using 1.5"},
        {4.0f, 1.5f, "using 1.5"},
        {0.0f, 1.0f, "using 1"},
        {-3.0f, 1.0f, "using 1"},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, "is not a finite number, using 1"},
        {-std::numeric_limits<float>::infinity(), 1.0f, "is not a finite number, using 1"},
    };
    for (const FixCase& c : cases)
        ExpectPutRight(c, FixTextSize, &PlayerSettings::textSize);
    EXPECT_EQ(NextTextSize(1.0f), 1.25f);
    EXPECT_EQ(NextTextSize(1.25f), 1.5f);
    // The largest size wraps round to the smallest.
    EXPECT_EQ(NextTextSize(1.5f), 1.0f);
    // 1.3 is first put right to 1.25, and the size after that is 1.5.
    EXPECT_EQ(NextTextSize(1.3f), 1.5f) << "from the size it is put right to";
}

}  // namespace

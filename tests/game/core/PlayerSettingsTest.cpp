// The player's settings document: its exact bytes, reading it back, the
// sensitivities put right, and the documents it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/core/PlayerSettings.h"

namespace {
using encore::FixLookSensitivity;
using encore::PlayerSettings;
using encore::ReadPlayerSettingsXml;
using encore::WritePlayerSettingsXml;

TEST(PlayerSettingsXml, DefaultDocumentIsExactlyTheseBytes) {
    EXPECT_EQ(WritePlayerSettingsXml(PlayerSettings{}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Settings>\n"
              "  <lookSensitivity>1</lookSensitivity>\n"
              "  <invertLook>false</invertLook>\n"
              "  <captions>true</captions>\n"
              "</Settings>\n");
}

TEST(PlayerSettingsXml, WhatIsWrittenReadsBackTheSame) {
    const PlayerSettings cases[] = {
        {}, {0.2f, true, false}, {2.0f, false, false}, {0.7f, true, true}, {1.3f, false, true},
    };
    for (const PlayerSettings& c : cases) {
        const std::string text = WritePlayerSettingsXml(c);
        SCOPED_TRACE(text);
        std::string error;
        std::optional<PlayerSettings> read = ReadPlayerSettingsXml(text, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->lookSensitivity, c.lookSensitivity);
        EXPECT_EQ(read->invertLook, c.invertLook);
        EXPECT_EQ(read->captions, c.captions);
    }
}

TEST(PlayerSettingsXml, MissingElementsKeepTheirDefaultsAndUnknownOnesAreSkipped) {
    std::string error;
    std::optional<PlayerSettings> read = ReadPlayerSettingsXml(
        "<Settings><captions> 0 </captions><shoeSize>44</shoeSize></Settings>", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->lookSensitivity, 1.0f);
    EXPECT_FALSE(read->invertLook);
    EXPECT_FALSE(read->captions);
}

TEST(PlayerSettingsXml, RefusesDocumentsItCannotUse) {
    struct Case {
        const char* text;
        const char* says;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ReadPlayerSettingsXml(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(PlayerSettingsXml, SensitivitiesOutsideTheRangeArePutRightAndNeverWritten) {
    struct Case {
        float given, kept;
        const char* says;  // "" when it was good
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        float value = c.given;
        const std::string said = FixLookSensitivity(value);
        EXPECT_EQ(value, c.kept);
        if (*c.says == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        PlayerSettings settings;
        settings.lookSensitivity = c.given;
        std::string error;
        std::optional<PlayerSettings> read =
            ReadPlayerSettingsXml(WritePlayerSettingsXml(settings), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->lookSensitivity, c.kept);
    }
}

}  // namespace

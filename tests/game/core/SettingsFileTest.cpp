// The player's settings file beyond the rules it shares with the save
// (DataManagerFilesTest): a look sensitivity or a text size the settings do
// not offer is put right on reading and never written, and a changed text
// size is stored and drawn at once.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DataManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::DataManager;
using encore::PlayerSettings;
using game_tests::AddManager;
using game_tests::ReadFile;
using game_tests::WriteFile;
using testing_support::TestEngine;

class SettingsFileTest : public game_tests::DataFolderTest {};

TEST_F(SettingsFileTest, ASensitivityOutOfRangeIsPutRightOnReadingAndNeverWritten) {
    WriteFile(SettingsFile(), "<Settings><lookSensitivity>12</lookSensitivity></Settings>");
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning) << lines[0].text;
    EXPECT_NE(lines[0].text.find("lookSensitivity 12 is outside"), std::string::npos);
    EXPECT_EQ(manager->settings.lookSensitivity, 2.0f);

    manager->settings.lookSensitivity = std::numeric_limits<float>::quiet_NaN();
    manager->SaveSettings();
    EXPECT_EQ(manager->settings.lookSensitivity, 1.0f);
    EXPECT_EQ(ReadFile(SettingsFile()), encore::WritePlayerSettingsXml(PlayerSettings{}));
}

TEST_F(SettingsFileTest, TheTextSizeIsPutRightOnReadingAndStoredAtOnceWhenChanged) {
    WriteFile(SettingsFile(), "<Settings><textSize>2</textSize></Settings>");
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning) << lines[0].text;
    EXPECT_NE(lines[0].text.find("textSize 2 is not one of 1, 1.25, 1.5, using 1.5"),
              std::string::npos)
        << lines[0].text;
    EXPECT_EQ(manager->settings.textSize, 1.5f);
    EXPECT_EQ((*game)->app.textScale, 1.5f);

    // A change goes to the canvases and to the file at once; one not offered is put right.
    for (auto [asked, kept] : {std::pair{1.25f, 1.25f}, {1.0f, 1.0f}, {0.3f, 1.0f}}) {
        SCOPED_TRACE(asked);
        (*game)->app.textScale = 9.0f;
        manager->StoreTextSize(asked);
        EXPECT_EQ(manager->settings.textSize, kept);
        EXPECT_EQ((*game)->app.textScale, kept);
        PlayerSettings stored;
        stored.textSize = kept;
        EXPECT_EQ(ReadFile(SettingsFile()), encore::WritePlayerSettingsXml(stored));
    }

    // An unusable file leaves the text as designed.
    WriteFile(SettingsFile(), "<Settings><textSize>big</textSize></Settings>");
    manager->LoadSettings();
    EXPECT_EQ((*game)->app.textScale, 1.0f);
}

}  // namespace

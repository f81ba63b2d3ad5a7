// The player's settings on disk, in their own file beside the save: defaults
// on a first run, read back by the next run, written as crash-safely as the
// save (through a link, under the lock, the old file kept on failure), a file
// that cannot be used moved aside, and the save left byte for byte alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DataManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using encore::DataManager;
using encore::PlayerSettings;
using game_tests::AddManager;
using game_tests::FolderEntries;
using game_tests::ReadFile;
using game_tests::WriteFile;
using testing_support::TestEngine;

class SettingsFileTest : public game_tests::DataFolderTest {};

void ExpectDefaults(const PlayerSettings& s) {
    EXPECT_EQ(s.lookSensitivity, 1.0f);
    EXPECT_FALSE(s.invertLook);
    EXPECT_TRUE(s.captions);
    EXPECT_EQ(s.textSize, 1.0f);
}

TEST_F(SettingsFileTest, FirstRunUsesTheDefaultsAndWritesNothing) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    EXPECT_EQ(manager->SettingsPath(), SettingsFile());
    ExpectDefaults(manager->settings);
    EXPECT_FALSE(manager->SettingsFileExists());
    EXPECT_EQ(game->Log(), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, SavedSettingsAreReadBackByTheNextRunAndTheSaveIsLeftAlone) {
    const PlayerSettings cases[] = {
        {0.5f, true, false, 1.5f}, {2.0f, false, true, 1.25f}, {0.2f, true, true}};
    for (const PlayerSettings& c : cases) {
        SCOPED_TRACE(c.lookSensitivity);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        std::string save;
        {
            auto game = StartGame();
            DataManager* manager = AddManager<DataManager>("Data");
            manager->gameDataSave.audio.musicVolume = 0.3f;
            manager->SaveData();
            save = ReadFile(SaveFile());
            manager->settings = c;
            game->Log();
            manager->SaveSettings();
            std::vector<engine::LogLine> lines = game->LogLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, engine::LogLevel::Info) << lines[0].text;
            EXPECT_EQ(ReadFile(SettingsFile()), encore::WritePlayerSettingsXml(c));
            EXPECT_EQ(ReadFile(SaveFile()), save) << "the save keeps its bytes";
            EXPECT_EQ(FolderEntries(data.path()),
                      (std::vector<std::string>{"GameData.xml", "GameData.xml.lock", "Settings.xml",
                                                "Settings.xml.lock"}))
                << "no temporary file is left behind";
        }
        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        EXPECT_EQ(manager->settings.lookSensitivity, c.lookSensitivity);
        EXPECT_EQ(manager->settings.invertLook, c.invertLook);
        EXPECT_EQ(manager->settings.captions, c.captions);
        EXPECT_EQ(manager->settings.textSize, c.textSize);
        EXPECT_EQ((*game)->app.textScale, c.textSize) << "the canvases draw at the size read";
        EXPECT_EQ(manager->gameDataSave.audio.musicVolume, 0.3f);
        EXPECT_EQ(ReadFile(SaveFile()), save) << "reading writes nothing";
    }
}

TEST_F(SettingsFileTest, UnusableFileIsMovedAsideWithOneLineAndTheDefaultsAreUsed) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "look: fast"},
        {"the save's document", encore::WriteGameDataXml(encore::GameData{})},
        {"a bad value", "<Settings><invertLook>sometimes</invertLook></Settings>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        WriteFile(SettingsFile() + ".bad", "an older bad file");
        WriteFile(SettingsFile(), c.content);
        encore::GameData kept;
        kept.audio.musicVolume = 0.4f;
        WriteFile(SaveFile(), encore::WriteGameDataXml(kept));

        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        std::vector<engine::LogLine> lines = game->LogLines();
        ASSERT_EQ(lines.size(), 2u) << "the save's line and the settings' line";
        EXPECT_EQ(lines[1].level, engine::LogLevel::Error) << lines[1].text;
        EXPECT_NE(lines[1].text.find(SettingsFile() + ".bad1"), std::string::npos) << lines[1].text;
        ExpectDefaults(manager->settings);
        EXPECT_EQ(manager->gameDataSave.audio.musicVolume, 0.4f) << "the save is still read";
        EXPECT_FALSE(manager->SettingsFileExists());
        EXPECT_EQ(ReadFile(SettingsFile() + ".bad"), "an older bad file");
        EXPECT_EQ(ReadFile(SettingsFile() + ".bad1"), c.content);
    }
}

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

TEST_F(SettingsFileTest, WrittenThroughALinkAndKeptWhenTheWriteFails) {
    const std::string elsewhere = data.path() + "/elsewhere";
    fs::create_directories(elsewhere);
    WriteFile(elsewhere + "/mine.xml", encore::WritePlayerSettingsXml(PlayerSettings{}));
    fs::create_symlink("elsewhere/mine.xml", SettingsFile());
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->settings.invertLook = true;
    manager->SaveSettings();
    EXPECT_TRUE(fs::is_symlink(SettingsFile())) << "the link stays a link";
    EXPECT_EQ(ReadFile(elsewhere + "/mine.xml"), encore::WritePlayerSettingsXml(manager->settings));

    // A lock that cannot be taken (a folder in its place) skips the write.
    const std::string before = ReadFile(elsewhere + "/mine.xml");
    fs::remove(elsewhere + "/mine.xml.lock");
    fs::create_directory(elsewhere + "/mine.xml.lock");
    manager->settings.captions = false;
    game->Log();
    manager->SaveSettings();
    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find("the old file stays"), std::string::npos) << lines[0].text;
    EXPECT_EQ(ReadFile(elsewhere + "/mine.xml"), before);
}

}  // namespace

// The saved settings on disk: defaults on a first run, a save that survives a
// restart, crash-safe writes, and save files that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using encore::DataManager;
using encore::GameData;
using game_tests::AddManager;
using game_tests::FolderEntries;
using game_tests::ReadFile;
using game_tests::WriteFile;
using testing_support::Contains;
using testing_support::TempDir;
using testing_support::TestEngine;

class DataManagerTest : public ::testing::Test {
  protected:
    // A run of the game on the data folder, with a clean log and no manager yet.
    std::unique_ptr<TestEngine> StartGame() {
        auto game =
            std::make_unique<TestEngine>(TestEngine::Fixture("game-core-bare"), data.path());
        EXPECT_TRUE((*game)->Start());
        game->Log();
        return game;
    }
    std::string SaveFile() const { return data.path() + "/GameData.xml"; }

    TempDir data;
};

void ExpectDefaults(const GameData& record) {
    EXPECT_EQ(record.audio.musicVolume, 0.7f);
    EXPECT_FALSE(record.isTutorialFinished);
}

TEST_F(DataManagerTest, FirstRunUsesDefaultsAndWritesNothing) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    ExpectDefaults(manager->gameDataSave);
    EXPECT_FALSE(manager->hasLoaded);
    EXPECT_FALSE(manager->SaveFileExists());
    game->Frames(5);
    EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{})
        << "nothing is written unasked";
}

TEST_F(DataManagerTest, SavedSettingsAreReadBackByTheNextRun) {
    struct Case {
        float volume;
        bool tutorial;
    };
    for (const Case& c : {Case{0.3f, true}, Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.volume);
        {
            auto game = StartGame();
            DataManager* manager = AddManager<DataManager>("Data");
            EXPECT_EQ(manager->SavePath(),
                      engine::Application().persistentDataPath + "/GameData.xml");
            EXPECT_EQ(manager->SavePath(), SaveFile());
            manager->gameDataSave.audio.musicVolume = c.volume;
            manager->gameDataSave.isTutorialFinished = c.tutorial;
            game->Log();
            manager->SaveData();
            std::vector<engine::LogLine> lines = game->LogLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, engine::LogLevel::Info) << lines[0].text;
            EXPECT_TRUE(manager->SaveFileExists());
            EXPECT_EQ(ReadFile(SaveFile()), encore::WriteGameDataXml(manager->gameDataSave));
            EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{"GameData.xml"})
                << "no temporary file is left behind";
        }
        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        EXPECT_TRUE(manager->hasLoaded);
        EXPECT_EQ(manager->gameDataSave.audio.musicVolume, c.volume);
        EXPECT_EQ(manager->gameDataSave.isTutorialFinished, c.tutorial);
    }
}

TEST_F(DataManagerTest, FailedSaveKeepsTheOldFile) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->gameDataSave.audio.musicVolume = 0.3f;
    manager->SaveData();
    const std::string before = ReadFile(SaveFile());
    ASSERT_FALSE(before.empty());

    // A folder where the temporary file would go: no one, root included, can
    // open it for writing.
    fs::create_directory(SaveFile() + ".tmp");
    game->Log();
    manager->gameDataSave.audio.musicVolume = 0.9f;
    manager->gameDataSave.isTutorialFinished = true;
    manager->SaveData();

    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find("not saved"), std::string::npos) << lines[0].text;
    EXPECT_EQ(ReadFile(SaveFile()), before);
    EXPECT_TRUE(fs::is_directory(SaveFile() + ".tmp")) << "what was in the way is left alone";
    EXPECT_EQ(manager->gameDataSave.audio.musicVolume, 0.9f) << "the settings in memory stay";
}

TEST_F(DataManagerTest, FailedReplaceLeavesNoTemporaryFile) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    // A folder holding the save's own name, with something in it: the written
    // temporary file cannot be renamed over it.
    fs::create_directories(SaveFile() + "/keep");
    game->Log();
    manager->SaveData();

    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find("not saved"), std::string::npos) << lines[0].text;
    EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{"GameData.xml"});
    EXPECT_EQ(FolderEntries(SaveFile()), std::vector<std::string>{"keep"});
}

TEST_F(DataManagerTest, UnusableFileIsMovedAsideAndDefaultsAreUsed) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "this is not a save file"},
        {"no GameData",
         "<?xml version=\"1.0\"?>\n<Settings><musicVolume>0.2</musicVolume></Settings>"},
        {"a bad value",
         "<GameData><audio><musicVolume>loud</musicVolume></audio>"
         "<isTutorialFinished>true</isTutorialFinished></GameData>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        WriteFile(SaveFile(), c.content);

        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        std::vector<engine::LogLine> lines = game->LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_NE(lines[0].text.find(SaveFile() + ".bad"), std::string::npos) << lines[0].text;
        ExpectDefaults(manager->gameDataSave);
        EXPECT_FALSE(manager->hasLoaded);
        EXPECT_FALSE(manager->SaveFileExists());
        EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{"GameData.xml.bad"});
        EXPECT_EQ(ReadFile(SaveFile() + ".bad"), c.content);
    }
}

TEST_F(DataManagerTest, ReloadingABadFileResetsTheRecordAndKeepsEarlierBadFiles) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    WriteFile(SaveFile() + ".bad", "an older bad file");
    WriteFile(SaveFile(), "<GameData><isTutorialFinished>perhaps</isTutorialFinished></GameData>");
    manager->gameDataSave.audio.musicVolume = 0.2f;
    manager->gameDataSave.isTutorialFinished = true;
    game->Log();

    manager->LoadData();
    EXPECT_EQ(game->Log().size(), 1u);
    ExpectDefaults(manager->gameDataSave);
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(ReadFile(SaveFile() + ".bad"), "an older bad file");
    std::vector<std::string> entries = FolderEntries(data.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "GameData.xml.bad");
    EXPECT_EQ(entries[1].rfind("GameData.xml.bad", 0), 0u) << entries[1];
    EXPECT_EQ(ReadFile(data.path() + "/" + entries[1]),
              "<GameData><isTutorialFinished>perhaps</isTutorialFinished></GameData>");
}

TEST_F(DataManagerTest, LoadWithoutFileSaysSoAndKeepsTheRecord) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->gameDataSave.audio.musicVolume = 0.25f;
    manager->gameDataSave.isTutorialFinished = true;
    game->Log();

    manager->LoadData();
    std::vector<engine::LogLine> lines = game->LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info) << "a first run has no file yet";
    EXPECT_NE(lines[0].text.find("no save file"), std::string::npos) << lines[0].text;
    EXPECT_EQ(manager->gameDataSave.audio.musicVolume, 0.25f);
    EXPECT_TRUE(manager->gameDataSave.isTutorialFinished);
}

TEST_F(DataManagerTest, DeleteSaveFile) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->DeleteSaveFile();
    EXPECT_EQ(game->Log(), std::vector<std::string>{}) << "nothing to delete, nothing to say";
    EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{});

    manager->SaveData();
    ASSERT_TRUE(manager->SaveFileExists());
    game->Log();
    manager->DeleteSaveFile();
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(manager->SaveFileExists());
    std::vector<std::string> lines = game->Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines, "GameData.xml")) << lines[0];
}

}  // namespace

// The save on disk beyond the rules it shares with the settings file
// (DataManagerFilesTest): a replace that fails, another copy of the game
// holding the lock, leftovers of a killed save, volumes the game cannot play,
// reloading and deleting, and a run without a data folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/ScopedEnv.h"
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
using testing_support::ScopedEnv;
using testing_support::TestEngine;

// These tests take the save file through the rarer paths of SaveData, LoadData and DeleteSaveFile,
// and compare the record in memory, the lines logged and the folder's entries. The manager reads
// the save as it is added, so files planted before that go through the first load, and files
// planted later are met by the operation a test calls. The log is emptied before an operation
// whose lines are counted, to keep out those of start-up. The last test needs a run with no data
// folder, so it does without the fixture and builds the engine itself.
class DataManagerTest : public game_tests::DataFolderTest {};

void ExpectDefaults(const GameData& record) {
    EXPECT_EQ(record.audio.musicVolume, 0.7f);
    EXPECT_FALSE(record.isTutorialFinished);
}

// The lock is taken and the temporary file written, and just the final rename fails. The save must
// then remove its temporary file and leave the folder in its way as it was.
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
    EXPECT_EQ(FolderEntries(data.path()),
              (std::vector<std::string>{"GameData.xml", "GameData.xml.lock"}));
    EXPECT_EQ(FolderEntries(SaveFile()), std::vector<std::string>{"keep"});
}

TEST_F(DataManagerTest, ASaveWaitsForAnotherCopyOfTheGameAndSkipsPastAShortWait) {
    struct Case {
        const char* name;
        int holdMilliseconds;  // how long the other copy keeps the lock
        bool saved;
    };
    // The time a save is willing to wait must lie between the two: over 100 ms, so the first case
    // gets the lock, and under 3000 ms, so the second gives up.
    const Case cases[] = {
        {"the other copy finishes soon", 100, true},
        {"the other copy holds on", 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        // The folder is not emptied between cases, so this also puts the file back to 0.3 after
        // the first case left 0.8 in it.
        manager->gameDataSave.audio.musicVolume = 0.3f;
        // Besides giving the file its old content, this save creates the lock file, which the open
        // below does not create itself.
        manager->SaveData();
        const std::string before = ReadFile(SaveFile());

        // The other copy: an open file of its own on the lock, as another process has.
        int other = ::open((SaveFile() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        // flock ties the lock to this one opening of the file and not to the process, so another
        // opening is kept out even within the same process.
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        // SaveData blocks this thread while it waits, so the lock has to be let go from another
        // one. Closing the only descriptor of that opening releases it.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMilliseconds));
            ::close(other);
        });
        game->Log();
        manager->gameDataSave.audio.musicVolume = 0.8f;
        manager->SaveData();
        // Read before the join, while in the second case the other copy still holds the lock, so
        // this is the file just as the save left it.
        const std::string after = ReadFile(SaveFile());
        std::vector<std::string> lines = game->Log();
        // Joined before the first ASSERT that follows: a failed ASSERT returns from the test, and
        // destroying a thread not yet joined ends the process.
        release.join();

        ASSERT_EQ(lines.size(), 1u);
        if (c.saved) {
            EXPECT_NE(lines[0].find("saved the settings"), std::string::npos) << lines[0];
            EXPECT_EQ(after, encore::WriteGameDataXml(manager->gameDataSave));
        } else {
            EXPECT_NE(lines[0].find("another copy of the game"), std::string::npos) << lines[0];
            EXPECT_EQ(after, before) << "nothing is written without the lock";
        }
        EXPECT_EQ(FolderEntries(data.path()),
                  (std::vector<std::string>{"GameData.xml", "GameData.xml.lock"}));
    }
}

// Of the three planted files just the first goes: it has the save's own name, then .tmp, then six
// more characters. A bare .tmp and a temporary file of another name must survive.
TEST_F(DataManagerTest, TemporaryFilesOfAKilledSaveAreClearedByTheNextOne) {
    WriteFile(SaveFile() + ".tmpAb12Cd", "half a save");
    WriteFile(SaveFile() + ".tmp", "not one of ours");
    WriteFile(data.path() + "/Other.xml.tmpAb12Cd", "not one of ours either");
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->SaveData();
    EXPECT_EQ(FolderEntries(data.path()),
              (std::vector<std::string>{"GameData.xml", "GameData.xml.lock", "GameData.xml.tmp",
                                        "Other.xml.tmpAb12Cd"}));
    EXPECT_EQ(ReadFile(SaveFile() + ".tmp"), "not one of ours") << "a fixed name is left alone";
}

// Values that are not finite become the default, 0.7. Finite ones go to the nearer end of 0 to 1,
// so -5 loads as 0 and 1.0001 as 1. The ends themselves and 0.45 pass unchanged and without a
// line.
TEST_F(DataManagerTest, AVolumeTheGameCannotPlayIsPutRightWithOneLine) {
    struct Case {
        const char* text;  // the saved value
        float loaded;
        bool logged;
    };
    const Case cases[] = {
        {"nan", 0.7f, true},  {"inf", 0.7f, true},    {"-inf", 0.7f, true},  {"-5", 0.0f, true},
        {"1e30", 1.0f, true}, {"1.0001", 1.0f, true}, {"-0.01", 0.0f, true}, {"0", 0.0f, false},
        {"1", 1.0f, false},   {"0.45", 0.45f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        // The text has no isTutorialFinished element, and the file must still count as loaded.
        WriteFile(SaveFile(), std::string("<GameData><audio><musicVolume>") + c.text +
                                  "</musicVolume></audio></GameData>");
        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        std::vector<std::string> lines = game->Log();
        EXPECT_TRUE(manager->hasLoaded) << "the rest of the file is used";
        EXPECT_EQ(manager->gameDataSave.audio.musicVolume, c.loaded);
        // One line reports the load itself; a corrected volume adds another before it.
        ASSERT_EQ(lines.size(), c.logged ? 2u : 1u);
        if (c.logged) {
            EXPECT_NE(lines[0].find(SaveFile()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("musicVolume"), std::string::npos) << lines[0];
        }
        // The file still holds the odd value at this point; saving replaces it with the corrected
        // one from memory.
        manager->SaveData();
        EXPECT_EQ(ReadFile(SaveFile()), encore::WriteGameDataXml(manager->gameDataSave));
    }
}

// The save applies the same correction as the load: NaN and both infinities are written as 0.7, -5
// as 0 and 1e30 as 1.
TEST_F(DataManagerTest, AVolumeSetOutOfRangeIsNeverWritten) {
    struct Case {
        float volume;
        const char* written;
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), "0.7"},
                          {std::numeric_limits<float>::infinity(), "0.7"},
                          {-std::numeric_limits<float>::infinity(), "0.7"},
                          {-5.0f, "0"},
                          {1e30f, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        auto game = StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        // Set after the manager is added, because from the second turn on its first load reads the
        // save of the turn before into the record.
        manager->gameDataSave.audio.musicVolume = c.volume;
        game->Log();
        manager->SaveData();
        std::vector<std::string> lines = game->Log();
        ASSERT_EQ(lines.size(), 2u) << "one line for the volume, one for the save";
        EXPECT_NE(lines[0].find("musicVolume"), std::string::npos) << lines[0];
        const std::string text = ReadFile(SaveFile());
        EXPECT_NE(text.find(std::string("<musicVolume>") + c.written + "</musicVolume>"),
                  std::string::npos)
            << text;
        // The correction must reach the record too, not just the text. For 1e30 the file says 1
        // and memory must then hold 1.0.
        EXPECT_EQ(manager->gameDataSave.audio.musicVolume, std::stof(c.written))
            << "what is kept is what was written";
    }
}

TEST_F(DataManagerTest, ReloadingABadFileResetsTheRecordAndKeepsEarlierBadFiles) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    // Both files are planted after the manager has started, so LoadData is the first to meet them.
    WriteFile(SaveFile() + ".bad", "an older bad file");
    WriteFile(SaveFile(), "<GameData><isTutorialFinished>perhaps</isTutorialFinished></GameData>");
    // Neither value is a default, so a reset that missed a field would show.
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
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    // The ending of the new name is left open here; the content below shows which file it is.
    EXPECT_EQ(entries[1].rfind("GameData.xml.bad", 0), 0u) << entries[1];
    EXPECT_EQ(ReadFile(data.path() + "/" + entries[1]),
              "<GameData><isTutorialFinished>perhaps</isTutorialFinished></GameData>");
}

// A missing file is treated differently from a bad one: the record keeps its values, here 0.25 and
// true, where a bad file resets it to the defaults.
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

// Deletes twice, first with no file and then after a save, since just the second may log a line.
TEST_F(DataManagerTest, DeleteSaveFile) {
    auto game = StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    manager->DeleteSaveFile();
    EXPECT_EQ(game->Log(), std::vector<std::string>{}) << "nothing to delete, nothing to say";
    // Even a lock file would be wrong here: deleting nothing must leave the folder empty.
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

TEST(DataManagerWithoutDataFolder, KeepsTheSettingsInMemoryAndWritesNowhere) {
    ScopedEnv env;
    env.Set("HOME", std::nullopt).Set("XDG_DATA_HOME", std::nullopt);
    // With no data folder the path is empty, and joining it to the file's name would give a file
    // in the root of the disk. Its absence is checked before the run, so that the same check at
    // the end means something.
    ASSERT_FALSE(fs::exists("/GameData.xml"));
    encore::RegisterGameTypes();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    // The options are filled in before the engine is built from them; logging to a file is off
    // because this run has no folder for one.
    options.assetsPath = TestEngine::Fixture("game-core-bare");
    options.logToFile = false;
    engine::Engine game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(engine::Application().persistentDataPath, "");
    engine::Log::TakeLines();  // the engine's one line that there is no folder

    DataManager* manager = AddManager<DataManager>("Data");
    EXPECT_FALSE(manager->hasLoaded);
    EXPECT_FALSE(manager->SaveFileExists());
    manager->gameDataSave.audio.musicVolume = 0.25f;
    // All three operations must do nothing and log nothing. The load in the middle must not reset
    // the volume either, so 0.25 is still there after it.
    manager->SaveData();
    manager->LoadData();
    manager->DeleteSaveFile();
    EXPECT_EQ(manager->gameDataSave.audio.musicVolume, 0.25f) << "kept for the run";
    EXPECT_FALSE(fs::exists("/GameData.xml"));
    EXPECT_EQ(engine::Log::TakeLines(), std::vector<engine::LogLine>{})
        << "said once already, by the engine";
}

}  // namespace

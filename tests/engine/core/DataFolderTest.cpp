// Where the game keeps its files: SDL's preference path, and when the platform
// has none, no folder at all (said once) rather than a shared temporary one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::TestEngine;

TEST(DataFolder, IsTheUsersPreferencePath) {
    TempDir home;
    ScopedEnv env;
    env.Set("HOME", home.path()).Set("XDG_DATA_HOME", std::nullopt);
    std::string path = "stale";
    EXPECT_EQ(engine::DefaultPersistentDataPath(path), "");
    EXPECT_EQ(path, home.path() + "/.local/share/Encore/Encore");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(DataFolder, WithoutOneTheGameSaysSoOnceAndKeepsNothing) {
    ScopedEnv env;
    env.Set("HOME", std::nullopt).Set("XDG_DATA_HOME", std::nullopt);
    std::string path = "stale";
    const std::string why = engine::DefaultPersistentDataPath(path);
    EXPECT_NE(why, "") << "the reason is kept for the log line";
    EXPECT_EQ(path, "");

    engine::Log::SetEcho(false);
    engine::Log::TakeLines();
    engine::EngineOptions options;
    options.assetsPath = TestEngine::Fixture("engine-scenes");
    options.logToFile = true;  // and still no log file anywhere
    engine::Engine e(options);
    EXPECT_EQ(e.app.persistentDataPath, "");
    const auto lines = engine::Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u) << "one line, no second about a log file";
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("no data folder"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(why), std::string::npos) << lines[0].text;
}

}  // namespace

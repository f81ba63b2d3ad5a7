// Helpers shared by the game's tests: managers on live objects made on the
// spot, small file helpers, and a fixture for the data folder's files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace game_tests {

/// A manager of type T on a new live object.
template <class T>
T* AddManager(const std::string& objectName) {
    return testing_support::SpawnObject(objectName)->AddComponent<T>();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

/// The names of the entries of a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A temporary data folder and runs of the game on it (the bare game fixture),
/// for the tests of the files the game keeps there.
class DataFolderTest : public ::testing::Test {
  protected:
    // A run of the game on the data folder, with a clean log and no manager yet.
    std::unique_ptr<testing_support::TestEngine> StartGame() {
        auto game = std::make_unique<testing_support::TestEngine>(
            testing_support::TestEngine::Fixture("game-core-bare"), data.path());
        EXPECT_TRUE((*game)->Start());
        game->Log();
        return game;
    }
    std::string SaveFile() const { return data.path() + "/GameData.xml"; }
    std::string SettingsFile() const { return data.path() + "/Settings.xml"; }

    testing_support::TempDir data;
};

}  // namespace game_tests

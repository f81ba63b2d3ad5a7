// What the benchmarks share: a temporary asset folder holding a project.json
// and the scene files a benchmark writes, and a way to drop the log lines a
// benchmark makes so that the capture does not grow while it runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

namespace bench {

/// Drops the log lines gathered so far.
inline void DrainLog() {
    engine::Log::TakeLines();
}

/// Writes `text` to `folder`/`file`, making the folders it needs.
inline void WriteFile(const std::string& folder, const std::string& file, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(folder) / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A scene of a temporary project: its name and the text of its file.
struct SceneText {
    std::string name;
    std::string text;
};

/// An asset folder whose build list holds the given scenes, in order.
/// Removed on destruction.
class TempProject {
  public:
    explicit TempProject(std::initializer_list<SceneText> scenes) {
        std::string build;
        for (const auto& [name, text] : scenes) {
            build += (build.empty() ? "\"" : ", \"") + name + "\"";
            WriteFile(dir.path(), "scenes/" + name + ".json", text);
        }
        WriteFile(
            dir.path(), "project.json",
            "{\n  \"build\": [" + build +
                "],\n  \"layers\": [\"Default\", \"TransparentFX\", \"Ignore Raycast\", \"\", "
                "\"Water\", \"UI\"],\n  \"tags\": [\"Untagged\", \"Respawn\", \"Finish\"]\n}\n");
    }
    const std::string& path() const { return dir.path(); }

  private:
    testing_support::TempDir dir;
};

}  // namespace bench

// A running engine for tests: fixed 1/60 s clock, a fresh temporary data
// directory, quiet log, and a project folder (fixture or the game's assets).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

/// A fresh, empty folder under the system's temporary directory, removed on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return dir; }

  private:
    std::string dir;
};

class TestEngine {
  public:
    /// `assets`: a folder holding project.json, scenes/ and prefabs/.
    explicit TestEngine(const std::string& assets = Fixture("basic"),
                        const std::string& dataDir = "");
    ~TestEngine();

    static std::string Fixture(const std::string& name);
    static std::string GameAssets();

    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }
    /// Runs `n` frames.
    void Frames(int n);
    /// Log lines since the last call, their text only.
    std::vector<std::string> Log();
    /// Log lines since the last call, each with its level.
    std::vector<engine::LogLine> LogLines();
    const std::string& dataPath() const { return data; }

  private:
    std::unique_ptr<TempDir> temp;
    std::string data;
    std::unique_ptr<engine::Engine> engine;
};

/// True if some line contains `text`.
bool Contains(const std::vector<std::string>& lines, const std::string& text);
/// True if some line at `level` contains `text`.
bool Contains(const std::vector<engine::LogLine>& lines, engine::LogLevel level,
              const std::string& text);
/// The lines at warning or error level: what a run that went right leaves empty.
std::vector<engine::LogLine> Problems(const std::vector<engine::LogLine>& lines);

}  // namespace testing_support

/*
 * Wraps an engine for one test at a time, with a data folder that is either given by the caller or
 * made fresh and deleted afterwards. The log is global to the process, so construction and
 * destruction both drain it, and one run's lines don't show up in the next.
 */
#include "tests/support/TestEngine.h"

#include <unistd.h>
#include <atomic>

#include "game/GameTypes.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart, and the counter separates folders within
    // one process. A reused id may meet a leftover folder, hence the removal first.
    auto base = std::filesystem::temp_directory_path() /
                ("encore-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    dir = base.string();
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TestEngine::TestEngine(const std::string& assets, const std::string& dataDir) {
    encore::RegisterGameTypes();
    engine::Log::SetEcho(false);
    if (dataDir.empty()) {
        temp = std::make_unique<TempDir>();
        data = temp->path();
    } else {
        data = dataDir;
    }
    engine::EngineOptions options;
    options.assetsPath = assets;
    options.dataPath = data;
    options.logToFile = false;
    engine = std::make_unique<engine::Engine>(options);
    engine::Log::TakeLines();
}

TestEngine::~TestEngine() {
    // Reset by hand so that lines logged during shutdown are drained below; the temporary folder
    // goes only after this body, once the engine is gone.
    engine.reset();
    engine::Log::TakeLines();
}

std::string TestEngine::Fixture(const std::string& name) {
    return std::string(ENCORE_TEST_FIXTURES) + "/" + name;
}

std::string TestEngine::GameAssets() {
    return ENCORE_ASSETS;
}

void TestEngine::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine->Frame();
}

std::vector<std::string> TestEngine::Log() {
    std::vector<std::string> texts;
    // Taking empties the same store LogLines reads, so a line reaches just one of the two.
    for (engine::LogLine& l : engine::Log::TakeLines())
        texts.push_back(std::move(l.text));
    return texts;
}

std::vector<engine::LogLine> TestEngine::LogLines() {
    return engine::Log::TakeLines();
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

bool Contains(const std::vector<engine::LogLine>& lines, engine::LogLevel level,
              const std::string& text) {
    for (auto& l : lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<engine::LogLine> Problems(const std::vector<engine::LogLine>& lines) {
    std::vector<engine::LogLine> problems;
    for (auto& l : lines)
        if (l.level != engine::LogLevel::Info) problems.push_back(l);
    return problems;
}

}  // namespace testing_support

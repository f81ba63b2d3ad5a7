// The game in a web page: the engine starts once the page's script has loaded
// the saved data from the browser's storage (web/pre.js does that before main),
// and the browser calls one frame per display refresh. The page's test and a
// developer's console can run automation lines through EncoreAutomation.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace {

// Where web/pre.js mounts the IndexedDB-backed folder and the preloaded assets.
constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetFolder = "/assets";

std::unique_ptr<engine::Engine> game;
engine::AutomationCommands commands;

void RunFrame(void*) {
    // A frame that throws past every guard stops the game's loop, not the page's.
    try {
        game->Frame();
    } catch (...) {
        engine::Log::Error("WebMain: the frame failed (" +
                           engine::DescribeException(std::current_exception()) +
                           "); the game stops");
        emscripten_cancel_main_loop();
    }
}

}  // namespace

/// Runs one automation line (docs/automation.md) and returns what it printed,
/// one JSON line per answer. `frames` and `wait` run their frames at once,
/// inside the call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EncoreAutomation(const char* line) {
    static std::string answer;
    std::ostringstream out;
    if (!game) {
        answer = R"({"error":"the game has not started"})";
        return answer.c_str();
    }
    engine::ScriptRunner runner(*game, commands, out);
    runner.RunLine(line ? line : "");
    answer = out.str();
    return answer.c_str();
}

int main() {
    // Emscripten's file system starts with a umask of 0777, which would make every
    // file the game writes (the save) unreadable to it after a reload.
    umask(022);
    encore::RegisterGameTypes();
    engine::EngineOptions options;
    options.assetsPath = kAssetFolder;
    options.dataPath = kDataFolder;
    options.renderMode = engine::RenderMode::Window;
    options.fixedClock = false;
    options.paceRealClock = false;      // the browser's animation frames pace the game
    options.audioLoopbackOnly = false;  // WebAudio
    options.logToFile = false;          // the log goes to the browser's console
    game = std::make_unique<engine::Engine>(options);
    if (!game->Start()) {
        engine::Log::Error("WebMain: the game cannot start");
        return 1;
    }
    engine::RegisterAutomationCommands(*game, commands);
    EM_ASM({
        if (Module.encoreStarted) Module.encoreStarted();
    });
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, false);
    return 0;
}

// The game binary: parses the command line, starts the engine with the game's
// components registered, and runs either the main loop or an automation script.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace {

constexpr const char* kUsage =
    "usage: encore [--headless|--offscreen] [--fixed-dt S] [--screen WxH] [--data-dir DIR]\n"
    "              [--script FILE|-] [--assets DIR] [--help]\n"
    "  --headless      no window, no drawing, fixed clock (1/60 s per frame unless --fixed-dt)\n"
    "  --offscreen     draws without a display (screenshots), fixed clock like --headless\n"
    "  --fixed-dt S    seconds per frame of the fixed clock\n"
    "  --screen WxH    the screen size the game sees (default 1920x1080)\n"
    "  --data-dir DIR  where settings and the log are kept (default: the user's data folder)\n"
    "  --script FILE   run an automation script ('-' reads standard input), then exit\n"
    "  --assets DIR    the game's asset folder (default: found next to the binary)\n";

struct Options {
    bool headless = false;
    bool offscreen = false;
    std::optional<double> fixedDt;
    int width = 1920;
    int height = 1080;
    std::string dataDir;
    std::string script;
    std::string assets;
};

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

// Returns an error message, or "" when the command line is good.
[[nodiscard]] std::string Parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--fixed-dt") {
            auto v = value("--fixed-dt");
            if (!v) return "--fixed-dt needs seconds";
            try {
                o.fixedDt = std::stod(*v);
            } catch (...) {
                return "--fixed-dt needs seconds, not '" + *v + "'";
            }
            if (!(*o.fixedDt > 0.0)) return "--fixed-dt must be above 0";
        } else if (a == "--screen") {
            auto v = value("--screen");
            int w = 0, h = 0;
            char x = 0;
            if (!v || std::sscanf(v->c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 ||
                h <= 0)
                return "--screen needs WIDTHxHEIGHT, such as 1920x1080";
            o.width = w;
            o.height = h;
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v || v->empty()) return "--data-dir needs a folder";
            o.dataDir = *v;
        } else if (a == "--script") {
            auto v = value("--script");
            if (!v || v->empty()) return "--script needs a file or -";
            o.script = *v;
        } else if (a == "--assets") {
            auto v = value("--assets");
            if (!v || v->empty()) return "--assets needs a folder";
            o.assets = *v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (o.headless && o.offscreen) return "choose one of --headless and --offscreen";
    return {};
}

// The asset folder next to the binary, or the source tree's when run from build/.
std::string FindAssets() {
    namespace fs = std::filesystem;
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    for (const fs::path& candidate : {fs::path(base) / "assets", fs::path(base) / ".." / "assets",
                                      fs::path(ENCORE_SOURCE_ASSETS), fs::path("assets")}) {
        std::error_code ec;
        if (fs::exists(candidate / "project.json", ec))
            return fs::weakly_canonical(candidate).string();
    }
    return "assets";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    std::string error = Parse(argc, argv, o, help);
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (!error.empty()) {
        std::cerr << "encore: " << error << "\n" << kUsage;
        return 2;
    }

    encore::RegisterGameTypes();
    engine::EngineOptions options;
    options.assetsPath = o.assets.empty() ? FindAssets() : o.assets;
    options.dataPath = o.dataDir;
    // A window runs on the real clock; without a display the window falls back
    // to drawing offscreen (the platform logs that once).
    options.renderMode = o.headless    ? engine::RenderMode::None
                         : o.offscreen ? engine::RenderMode::Offscreen
                                       : engine::RenderMode::Window;
    options.fixedClock = o.headless || o.offscreen;
    // Only a window plays sound; runs without one mix on the loopback device.
    options.audioLoopbackOnly = o.headless || o.offscreen;
    if (o.fixedDt) options.fixedDeltaTime = *o.fixedDt;
    options.paceFixedClock = o.script.empty();  // a person watches the log: keep real pace
    options.screenWidth = o.width;
    options.screenHeight = o.height;
    engine::Engine game(options);
    if (!game.Start()) return 1;

    if (!o.script.empty()) {
        engine::ScriptRunner runner(game, std::cout);
        if (o.script == "-") return runner.Run(std::cin);
        std::ifstream in(o.script);
        if (!in) {
            std::cout << R"({"error": "cannot open script )" << o.script << "\"}\n";
            return 2;
        }
        return runner.Run(in);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!game.app.quitRequested && !interrupted)
        game.Frame();
    return 0;
}

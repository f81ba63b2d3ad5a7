// The game binary: parses the command line, starts the engine with the game's
// components registered, and runs either the main loop or an automation script.
#include <SDL.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

namespace {

constexpr const char* kUsage =
    "usage: encore [--headless|--offscreen] [--fixed-dt S] [--screen WxH] [--touch]\n"
    "              [--data-dir DIR] [--script FILE|-] [--assets DIR] [--msaa N] [--help]\n"
    "  --headless      no window, no drawing, fixed clock (1/60 s per frame unless --fixed-dt)\n"
    "  --offscreen     draws without a display (screenshots), fixed clock like --headless\n"
    "  --fixed-dt S    seconds per frame of the fixed clock, above 0 and at most 1\n"
    "  --screen WxH    the screen size the game sees (default 1920x1080)\n"
    "  --touch         the screen takes touches, as a phone's (default: as the platform says)\n"
    "  --data-dir DIR  where settings and the log are kept (default: the user's data folder)\n"
    "  --script FILE   run an automation script ('-' reads standard input), then exit\n"
    "  --assets DIR    the game's asset folder (default: found next to the binary)\n"
    "  --msaa N        samples a pixel for anti-aliased edges, 0 to 16; 0 or 1: off (default:\n"
    "                  4 on a GPU, off on a software rasteriser)\n";

struct Options {
    bool headless = false;
    bool offscreen = false;
    std::optional<double> fixedDt;
    int width = 1920;
    int height = 1080;
    bool touch = false;
    std::string dataDir;
    std::string script;
    std::string assets;
    std::optional<int> msaa;
};

// More samples than any device offers only ask for its limit.
constexpr int kMaxMsaa = 16;

// The longest frame the fixed clock may be asked for: longer ones only make the
// frame's work (fixed steps, audio) pile up.
constexpr double kMaxFixedDt = 1.0;

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

// The whole of `text` as a number, nothing before or after it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return engine::ParseFloat(text, out);
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
}

// "WIDTHxHEIGHT" exactly, both above 0.
bool ParseScreen(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

// Returns an error message, or "" when the command line is good.
[[nodiscard]] std::string Parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option's value; nothing when the next word is another option ("-" alone,
        // standard input, is a value), so a forgotten value never swallows one.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            std::string_view next = argv[i + 1];
            if (next.size() > 1 && next[0] == '-') return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--fixed-dt") {
            auto v = value();
            double dt = 0.0;
            if (!v) return "--fixed-dt needs seconds";
            if (!ParseNumber(*v, dt)) return "--fixed-dt needs seconds, not '" + *v + "'";
            if (!(dt > 0.0 && dt <= kMaxFixedDt))
                return "--fixed-dt must be above 0 and at most 1 second, not '" + *v + "'";
            o.fixedDt = dt;
        } else if (a == "--screen") {
            auto v = value();
            if (!v || !ParseScreen(*v, o.width, o.height))
                return "--screen needs WIDTHxHEIGHT, such as 1920x1080" +
                       (v ? ", not '" + *v + "'" : std::string());
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return "--data-dir needs a folder";
            o.dataDir = *v;
        } else if (a == "--script") {
            auto v = value();
            if (!v || v->empty()) return "--script needs a file or -";
            o.script = *v;
        } else if (a == "--assets") {
            auto v = value();
            if (!v || v->empty()) return "--assets needs a folder";
            o.assets = *v;
        } else if (a == "--msaa") {
            auto v = value();
            int n = 0;
            if (!v || !ParseNumber(*v, n) || n < 0 || n > kMaxMsaa)
                return "--msaa needs a number of samples from 0 to 16" +
                       (v ? ", not '" + *v + "'" : std::string());
            o.msaa = n;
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
    if (o.touch) options.touchScreen = true;
    engine::Engine game(options);
    if (o.msaa) game.app.msaaSamples = *o.msaa;
    // Screenshots are what an offscreen run is for: without a GL context it cannot work.
    if (auto* render = game.GetSubsystem<engine::RenderSystem>();
        o.offscreen && (!render || !render->ok())) {
        std::cerr << "encore: --offscreen has no GL context to draw with (the log says why)\n";
        return 1;
    }
    if (!game.Start()) return 1;

    if (!o.script.empty()) {
        engine::AutomationCommands commands;
        engine::RegisterAutomationCommands(game, commands);
        engine::ScriptRunner runner(game, commands, std::cout);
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

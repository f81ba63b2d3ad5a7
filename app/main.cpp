// The game binary: parses the command line, starts the engine with the game's
// components registered, and runs either the main loop or an automation script.
#include <SDL.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/render/gl/RenderSystem.h"
#include "game/GameTypes.h"

namespace {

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

// ", not 'WORD'" after a refusal, or nothing when the option had no word at all.
std::string Not(const std::string& value) {
    return value.empty() ? std::string() : ", not '" + value + "'";
}

// An option that takes a word: the word goes through `read`, which stores it or
// says what the option needs ("" when it is good). The word is optional to the
// parser, so a forgotten one is refused here by name rather than swallowing the
// next option.
struct ValueOption {
    const char* name;
    const char* word;
    const char* help;
    std::string (*read)(const std::string& value, Options& o);
};

const ValueOption kValueOptions[] = {
    {"--fixed-dt", "S", "seconds per frame of the fixed clock, above 0 and at most 1",
     [](const std::string& v, Options& o) -> std::string {
         double dt = 0.0;
         if (v.empty()) return "--fixed-dt needs seconds";
         if (!ParseNumber(v, dt)) return "--fixed-dt needs seconds" + Not(v);
         if (!(dt > 0.0 && dt <= kMaxFixedDt))
             return "--fixed-dt must be above 0 and at most 1 second" + Not(v);
         o.fixedDt = dt;
         return {};
     }},
    {"--screen", "WxH", "the screen size the game sees (default 1920x1080)",
     [](const std::string& v, Options& o) -> std::string {
         if (ParseScreen(v, o.width, o.height)) return {};
         return "--screen needs WIDTHxHEIGHT, such as 1920x1080" + Not(v);
     }},
    {"--data-dir", "DIR", "where settings and the log are kept (default: the user's data folder)",
     [](const std::string& v, Options& o) -> std::string {
         o.dataDir = v;
         return v.empty() ? "--data-dir needs a folder" : "";
     }},
    {"--script", "FILE", "run an automation script ('-' reads standard input), then exit",
     [](const std::string& v, Options& o) -> std::string {
         o.script = v;
         return v.empty() ? "--script needs a file or -" : "";
     }},
    {"--assets", "DIR", "the game's asset folder (default: found next to the binary)",
     [](const std::string& v, Options& o) -> std::string {
         o.assets = v;
         return v.empty() ? "--assets needs a folder" : "";
     }},
    {"--msaa", "N",
     "samples a pixel for anti-aliased edges, 0 to 16; 0 or 1: off (default: 4 on a GPU, off "
     "on a software rasteriser)",
     [](const std::string& v, Options& o) -> std::string {
         int n = 0;
         if (!ParseNumber(v, n) || n < 0 || n > kMaxMsaa)
             return "--msaa needs a number of samples from 0 to 16" + Not(v);
         o.msaa = n;
         return {};
     }},
};

// Reads the command line into `o`. Returns an error message, or "" when the
// command line is good; `help` holds the option list when it was asked for.
[[nodiscard]] std::string Parse(int argc, char** argv, Options& o, std::string& help) {
    CLI::App app("Encore: runs the game in a window, or headless or offscreen for scripts.",
                 "encore");
    app.set_help_flag("-h,--help", "lists these options, then exits");
    // Unknown words are refused below, in the game's own words.
    app.allow_extras();
    app.add_flag("--headless", o.headless,
                 "no window, no drawing, fixed clock (1/60 s per frame unless --fixed-dt)");
    app.add_flag("--offscreen", o.offscreen,
                 "draws without a display (screenshots), fixed clock like --headless");
    app.add_flag("--touch", o.touch,
                 "the screen takes touches, as a phone's (default: as the platform says)");
    std::string values[std::size(kValueOptions)];
    CLI::Option* given[std::size(kValueOptions)];
    for (size_t i = 0; i < std::size(kValueOptions); ++i) {
        const ValueOption& v = kValueOptions[i];
        given[i] = app.add_option(v.name, values[i], v.help)
                       ->type_name(v.word)
                       ->expected(0, 1)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        help = app.help();
        return {};
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    for (size_t i = 0; i < std::size(kValueOptions); ++i) {
        if (given[i]->count() == 0) continue;
        if (std::string error = kValueOptions[i].read(values[i], o); !error.empty()) return error;
    }
    if (!app.remaining().empty()) return "unknown option '" + app.remaining().front() + "'";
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
    std::string help;
    std::string error = Parse(argc, argv, o, help);
    if (!help.empty()) {
        std::cout << help;
        return 0;
    }
    if (!error.empty()) {
        std::cerr << "encore: " << error << " (encore --help lists the options)\n";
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

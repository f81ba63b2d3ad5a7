// The level as a player sees it: whole frames of the Level scene drawn
// offscreen at 1280x720 (wall time per frame gives frames per second; CPU time
// is the main thread's share), with the cast idling and with one performing;
// and the price of anti-aliasing: the same frames with and without MSAA, side
// by side in alternating rounds, as the median milliseconds of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/scene/ObjectPath.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

namespace {

std::unique_ptr<engine::Engine> StartLevel(testing_support::TempDir& data) {
    encore::RegisterGameTypes();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assetsPath = ENCORE_ASSETS;
    options.dataPath = data.path();
    options.logToFile = false;
    options.renderMode = engine::RenderMode::Offscreen;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    auto game = std::make_unique<engine::Engine>(options);
    auto* renderer = game->GetSubsystem<engine::RenderSystem>();
    if (!renderer || !renderer->ok() || !game->Start()) return nullptr;
    game->scenes.LoadSceneNow(game->scenes.BuildIndexOf("Level"));
    for (int i = 0; i < 30; ++i)
        game->Frame();  // models uploaded, animators running
    return game;
}

void BM_LevelFrame(benchmark::State& state) {
    testing_support::TempDir data;
    auto game = StartLevel(data);
    if (!game) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    if (state.range(0) == 1) {
        engine::GameObject* bear = engine::FindByPath("Cast/Bramble");
        if (bear)
            (void)engine::TypeRegistry::CallOperation(
                *engine::TypeRegistry::FindComponent(*bear,
                                                     *engine::TypeRegistry::Find("Character")),
                "PlayInteraction", nullptr);
    }
    for (auto _ : state) {
        game->Frame();
        engine::Log::TakeLines();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("performing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The median of some round times.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

/// One benchmark iteration is a round of frames without MSAA and one with the
/// argument's samples, in turns (which goes first alternates), so both see
/// the same machine load; the counters are the median ms per frame of each.
/// Each round ends by reading the frame back, so its drawing is finished.
void BM_LevelFrameMsaa(benchmark::State& state) {
    testing_support::TempDir data;
    auto game = StartLevel(data);
    if (!game) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto* renderer = game->GetSubsystem<engine::RenderSystem>();
    constexpr int kFramesPerRound = 10;
    const int samples = static_cast<int>(state.range(0));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0, granted = 0;
    auto round = [&](int msaa) {
        game->app.msaaSamples = msaa;
        game->Frame();  // a new frame buffer is made outside the timing
        renderer->ReadFrame(rgba, w, h);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRound; ++i)
            game->Frame();
        renderer->ReadFrame(rgba, w, h);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        engine::Log::TakeLines();
        if (msaa > 0) granted = renderer->FrameSamples();
        return took.count() / kFramesPerRound;
    };
    std::vector<double> off, on;
    bool offFirst = true;
    for (auto _ : state) {
        if (offFirst) {
            off.push_back(round(0));
            on.push_back(round(samples));
        } else {
            on.push_back(round(samples));
            off.push_back(round(0));
        }
        offFirst = !offFirst;
    }
    double medianOff = Median(off), medianOn = Median(on);
    state.counters["ms_off"] = medianOff;
    state.counters["ms_msaa"] = medianOn;
    state.counters["extra_pct"] = medianOff > 0 ? 100.0 * (medianOn - medianOff) / medianOff : 0;
    state.counters["samples"] = granted;
}
BENCHMARK(BM_LevelFrameMsaa)
    ->ArgName("samples")
    ->Arg(2)
    ->Arg(4)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

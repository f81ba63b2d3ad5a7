// The level as a player sees it: whole frames of the Level scene drawn
// offscreen at 1280x720 (wall time per frame gives frames per second; CPU time
// is the main thread's share), with the cast idling and with one performing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ObjectPath.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

namespace {

std::unique_ptr<engine::Engine> StartLevel(testing_support::TempDir& data) {
    encore::RegisterGameTypes();
    engine::Debug::SetEcho(false);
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
        std::string error;
        engine::GameObject* bear = engine::FindByPath("Cast/Bramble");
        if (bear)
            engine::TypeRegistry::CallOperation(
                *engine::TypeRegistry::FindComponent(*bear,
                                                     *engine::TypeRegistry::Find("Character")),
                "PlayInteraction", nullptr, error);
    }
    for (auto _ : state) {
        game->Frame();
        engine::Debug::TakeLines();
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

}  // namespace

// The headless Level frame (no window, the loopback audio device, as the tests
// and automation run it) with its cast of six and with the cast cloned to 96:
// what the frame costs the engine and the game before anything is drawn.
// Each frame is wrapped in callgrind's collection toggle, so that
// bench/frame_instructions.sh, running this under callgrind with collection
// off at start, counts the instructions of the steady-state frames only
// (start-up, scene load and warm-up stay outside). Outside valgrind the
// toggles cost nothing and the figure is the time per frame.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/TestEngine.h"

namespace {

// Frames run before counting starts: Start has run, models are imported, the
// animators are playing their idle clips and the first fixed steps are done.
constexpr int kWarmUpFrames = 120;
// Frames counted per run (an exact count, so that instructions / frames is the
// figure; a multiple of the 1/60 s frames and 1/50 s fixed steps' cycle).
constexpr int kCountedFrames = 300;

/// Adds copies of the Level's cast members under "Cast" until it holds `total`
/// characters, spread on a grid beside the stage. The copies are built from the
/// scene file's own entries, so each is a whole character (model, animator,
/// Character, collider), live at once.
bool CloneCast(int total) {
    engine::GameObject* cast = engine::FindByPath("Cast");
    if (!cast) return false;
    engine::Json level;
    std::string error =
        engine::ReadJsonFile(engine::Application().assetsPath, "scenes/Level.json", level);
    if (!error.empty()) return false;
    std::vector<engine::Json> members;
    for (const engine::Json& entry : level["objects"])
        if (entry.value("parent", "") == "Cast") members.push_back(entry);
    if (members.empty()) return false;
    int count = static_cast<int>(cast->children().size());
    for (int i = 0; count < total; ++i, ++count) {
        engine::Json entry = members[i % members.size()];
        entry.erase("parent");
        for (engine::Json& component : entry["components"])
            if (component["type"] == "Transform")
                component["localPosition"] = {-12.0f + 2.0f * static_cast<float>(i % 12), 0.0f,
                                              20.0f + 2.0f * static_cast<float>(i / 12)};
        engine::Json doc = {{"objects", engine::Json::array({entry})}};
        engine::Prefab copy("bench:cast-copy", doc, entry["name"].get<std::string>());
        if (!engine::Instantiate(copy, &cast->transform())) return false;
    }
    return true;
}

void BM_HeadlessLevelFrame(benchmark::State& state) {
    testing_support::TestEngine game(testing_support::TestEngine::GameAssets());
    const int characters = static_cast<int>(state.range(0));
    if (!game->Start() || !game->scenes.LoadSceneNow(game->scenes.BuildIndexOf("Level"))) {
        state.SkipWithError("the Level did not load");
        return;
    }
    if (characters > 6 && !CloneCast(characters)) {
        state.SkipWithError("the cast could not be cloned");
        return;
    }
    game.Frames(kWarmUpFrames);
    engine::Log::TakeLines();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        game->Frame();
        CALLGRIND_TOGGLE_COLLECT;
    }
    if (!testing_support::Problems(engine::Log::TakeLines()).empty())
        state.SkipWithError("the frames logged a warning or an error");
    state.counters["frames"] = static_cast<double>(state.iterations());
    state.counters["characters"] = characters;
}
BENCHMARK(BM_HeadlessLevelFrame)
    ->ArgName("characters")
    ->Arg(6)
    ->Arg(96)
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

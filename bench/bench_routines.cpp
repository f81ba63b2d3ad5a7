// Resuming 10,000 timed routines that each wait for the next frame, again and
// again: the whole frame with them against the same frame without them, the
// scheduler's resume step alone, and destroying objects that own routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace {

class Runner : public engine::Component {
  public:
    static void Reflect(engine::TypeInfo<Runner>&) {}

    void Begin(int routines) {
        for (int i = 0; i < routines; ++i)
            StartCoroutine(EveryFrame());
    }

    long long steps = 0;

  private:
    engine::Routine EveryFrame() {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
};

struct Stage {
    bench::TempProject project{{bench::SceneText{"Level", R"({"objects": [{"name": "Level"}]})"}}};
    testing_support::TestEngine game{project.path()};
    bool ok = false;

    Stage() {
        engine::TypeRegistry::Register<Runner>("Runner");
        ok = game->Start();
    }

    // `owners` objects, each with a Runner that starts `perOwner` routines.
    std::vector<Runner*> Spawn(int owners, int perOwner) {
        auto root = std::make_unique<engine::GameObject>("Runners");
        std::vector<Runner*> runners;
        for (int i = 0; i < owners; ++i) {
            auto* object = new engine::GameObject("Runner");
            runners.push_back(object->AddComponent<Runner>());
            object->transform().SetParent(&root->transform(), false);
        }
        engine::GameObject* raw = root.get();
        engine::Scenes().activeScene()->AddRoot(std::move(root));
        engine::Lifecycle::MakeLive(*raw);
        for (Runner* r : runners)
            r->Begin(perOwner);
        game->Frame();
        bench::DrainLog();
        return runners;
    }
};

long long Steps(const std::vector<Runner*>& runners) {
    long long n = 0;
    for (Runner* r : runners)
        n += r->steps;
    return n;
}

// One whole frame with this many routines on one component.
void BM_FrameWithRoutines(benchmark::State& state) {
    Stage stage;
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    const int routines = static_cast<int>(state.range(0));
    auto runners = stage.Spawn(1, routines);
    long long before = Steps(runners);
    for (auto _ : state)
        stage.game->Frame();
    if (Steps(runners) - before != state.iterations() * routines)
        state.SkipWithError("not every routine resumed once a frame");
    state.SetItemsProcessed(state.iterations() * routines);
    bench::DrainLog();
}
BENCHMARK(BM_FrameWithRoutines)
    ->ArgName("routines")
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The scheduler's resume step alone; routines spread over `owners` components.
void BM_ResumeDue(benchmark::State& state) {
    Stage stage;
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    const int routines = 10000;
    const int owners = static_cast<int>(state.range(0));
    auto runners = stage.Spawn(owners, routines / owners);
    engine::Engine& e = *stage.game;
    for (auto _ : state) {
        e.time.frameCount += 1;  // a routine resumes at most once a frame
        e.routines.ResumeDue();
    }
    state.SetItemsProcessed(state.iterations() * routines);
    bench::DrainLog();
}
BENCHMARK(BM_ResumeDue)->ArgName("owners")->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying `owners` objects at the end of a frame (as a cleared level or a
// scene unload does), each with a component that runs `routines` routines.
void BM_DestroyOwners(benchmark::State& state) {
    Stage stage;
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    const int owners = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        stage.Spawn(owners, routines);
        engine::GameObject* root = engine::Scenes().activeScene()->roots().back().get();
        state.ResumeTiming();
        engine::Destroy(root);
        stage.game->Frame();
    }
    state.SetItemsProcessed(state.iterations() * owners);
    bench::DrainLog();
}
BENCHMARK(BM_DestroyOwners)
    ->ArgNames({"owners", "routinesEach"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The cost of one engine frame in a scene of 10,000 objects, each carrying a
// component whose Update does nothing: what the frame's own bookkeeping costs
// per object (gathering the runnable components and calling each hook).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace {

class Idle : public engine::Component {
  public:
    static void Reflect(engine::TypeInfo<Idle>&) {}

  protected:
    void Update() override {}
};

// Hands a detached object over to `parent` (a detached root owns itself until then).
void Adopt(engine::GameObject& parent, engine::GameObject* child) {
    child->transform().SetParent(&parent.transform(), false);
}

// Makes `count` objects, each with an Idle, in chains of `depth` under one new
// root of the active scene, and makes them live. Returns how many Idle
// components take part in the frame.
int Populate(int count, int depth) {
    auto root = std::make_unique<engine::GameObject>("Crowd");
    std::vector<Idle*> idles;
    for (int made = 0; made < count;) {
        engine::GameObject* above = root.get();
        for (int level = 0; level < depth && made < count; ++level, ++made) {
            auto* object = new engine::GameObject("Walker");
            idles.push_back(object->AddComponent<Idle>());
            Adopt(*above, object);
            above = object;
        }
    }
    engine::GameObject* raw = root.get();
    engine::Scenes().activeScene()->AddRoot(std::move(root));
    engine::Lifecycle::MakeLive(*raw);
    engine::Engine::Current().Frame();  // Start runs here
    int runnable = 0;
    for (Idle* idle : idles)
        runnable += engine::Lifecycle::Runnable(*idle) ? 1 : 0;
    return runnable;
}

void RunFrames(benchmark::State& state, int depth) {
    engine::TypeRegistry::Register<Idle>("Idle");
    bench::TempProject project({bench::SceneText{"Level", R"({"objects": [{"name": "Level"}]})"}});
    testing_support::TestEngine game(project.path());
    if (!game->Start()) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    if (Populate(count, depth) != count) {
        state.SkipWithError("not every component takes part in the frame");
        return;
    }
    bench::DrainLog();
    for (auto _ : state)
        game->Frame();
    state.SetItemsProcessed(state.iterations() * count);
    bench::DrainLog();
}

// Every object directly under the root.
void BM_Frame(benchmark::State& state) {
    RunFrames(state, 1);
}
BENCHMARK(BM_Frame)->ArgName("objects")->Arg(0)->Arg(1000)->Arg(10000)->Unit(
    benchmark::kMicrosecond);

// The same objects nested ten deep, as hierarchies of a real level are.
void BM_FrameNested(benchmark::State& state) {
    RunFrames(state, 10);
}
BENCHMARK(BM_FrameNested)->ArgName("objects")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

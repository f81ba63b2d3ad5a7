// Loading a scene file of 1,000 objects: reading and parsing the JSON, building
// the objects with every field and reference, and the whole synchronous load
// (which also unloads the scene before it and runs Awake and OnEnable).
// Each object has a parent, layer and tag, a Transform entry and a component
// with a number, a flag, a string, a vector, a colour, an enumeration, a list,
// an object reference and an event list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bench/BenchAssets.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"

namespace bench {

enum class PropKind { Crate, Barrel, Lamp };

class Prop : public engine::Component {
  public:
    float speed = 0.0f;
    bool spinning = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    PropKind kind = PropKind::Crate;
    std::vector<float> weights;
    engine::Ref<engine::GameObject> target;
    engine::EventList onHit;
    int hits = 0;

    void Hit() { ++hits; }

    static void Reflect(engine::TypeInfo<Prop>& t) {
        t.Field("speed", &Prop::speed)
            .Field("spinning", &Prop::spinning)
            .Field("label", &Prop::label)
            .Field("offset", &Prop::offset)
            .Field("tint", &Prop::tint)
            .Field("kind", &Prop::kind)
            .Field("weights", &Prop::weights)
            .Field("target", &Prop::target)
            .Field("onHit", &Prop::onHit)
            .State("hits", &Prop::hits)
            .Operation("Hit", &Prop::Hit);
    }
};

}  // namespace bench

template <>
struct engine::EnumNames<bench::PropKind> {
    static constexpr std::pair<bench::PropKind, const char*> values[] = {
        {bench::PropKind::Crate, "Crate"},
        {bench::PropKind::Barrel, "Barrel"},
        {bench::PropKind::Lamp, "Lamp"}};
};

namespace {

// The path of the `index`th of the same-named children "Crate" under `parent`.
std::string CratePath(const std::string& parent, int index) {
    std::string crate = index == 0 ? "Crate" : fmt::format("Crate[{}]", index);
    return parent.empty() ? crate : parent + "/" + crate;
}

// One prop entry: the `index`th "Crate" under `parent` ("" for a root object),
// aiming at the crate before it and calling Prop.Hit on itself.
std::string PropEntry(const std::string& parent, int index) {
    static const char* kinds[] = {"Crate", "Barrel", "Lamp"};
    std::string target =
        index == 0 ? (parent.empty() ? "Crate" : parent) : CratePath(parent, index - 1);
    return fmt::format(
        R"(    {{"name": "Crate", {}"layer": "{}", "tag": "{}", "active": {},
      "components": [
        {{"type": "Transform", "localPosition": [{}, 0.5, {}], "localEulerAngles": [0, {}, 0],
         "localScale": [1, 1, 1]}},
        {{"type": "Prop", "speed": {}.25, "spinning": {}, "label": "prop {}", "offset": [0, 1, 0],
         "tint": [1, 0.5, 0.25, 1], "kind": "{}", "weights": [0.1, 0.2, 0.7], "target": "{}",
         "onHit": [{{"target": "{}", "call": "Prop.Hit"}}]}}]}})",
        parent.empty() ? "" : "\"parent\": \"" + parent + "\", ", index % 2 ? "Water" : "Default",
        index % 3 ? "Untagged" : "Respawn", index % 10 ? "true" : "false", index, -index,
        index * 7 % 360, index, index % 2 ? "true" : "false", index, kinds[index % 3], target,
        CratePath(parent, index));
}

// A scene of `objects` objects. With `perZone` > 1: zone objects "Zone0",
// "Zone1"... each with perZone - 1 children all named "Crate", so that most
// paths need "Crate[N]". With `perZone` 1: every object a root named "Crate".
std::string PropScene(int objects, int perZone) {
    std::vector<std::string> entries;
    if (perZone <= 1) {
        for (int i = 0; i < objects; ++i)
            entries.push_back(PropEntry("", i));
    } else {
        for (int z = 0; z < objects / perZone; ++z) {
            std::string zone = fmt::format("Zone{}", z);
            entries.push_back(fmt::format(
                R"(    {{"name": "{}", "components": [{{"type": "Transform", "localPosition": [{}, 0, 0]}}]}})",
                zone, z * 10));
            for (int i = 0; i < perZone - 1; ++i)
                entries.push_back(PropEntry(zone, i));
        }
    }
    return "{\n  \"objects\": [\n" + fmt::format("{}", fmt::join(entries, ",\n")) + "\n  ]\n}\n";
}

constexpr int kPerZone = 100;  // a zone object and 99 crates under it

// A project whose first scene is the prop scene and whose second is empty.
struct Stage {
    bench::TempProject project;
    testing_support::TestEngine game;
    size_t bytes = 0;
    bool ok = false;

    Stage(int objects, int perZone)
        : project({bench::SceneText{"Props", PropScene(objects, perZone)},
                   bench::SceneText{"Empty", R"({"objects": []})"}}),
          game(project.path()) {
        engine::TypeRegistry::Register<bench::Prop>("Prop");
        bytes = std::filesystem::file_size(project.path() + "/scenes/Props.json");
        ok = game->Start();
        size_t roots = perZone <= 1 ? objects : objects / perZone;
        if (ok) ok = engine::Scenes().activeScene()->roots().size() == roots;
        bench::DrainLog();
    }
};

// Reading the file and parsing its JSON.
void BM_ReadSceneFile(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), kPerZone);
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    for (auto _ : state) {
        engine::Json doc;
        std::string error = engine::ReadJsonFile(stage.project.path(), "scenes/Props.json", doc);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stage.bytes));
}
BENCHMARK(BM_ReadSceneFile)->ArgName("objects")->Arg(1000)->Unit(benchmark::kMicrosecond);

// Building the objects from a parsed document (checks, fields, references),
// not counting the deletion of the detached result.
void BuildObjects(benchmark::State& state, int perZone) {
    Stage stage(static_cast<int>(state.range(0)), perZone);
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    engine::Json doc;
    if (std::string error = engine::ReadJsonFile(stage.project.path(), "scenes/Props.json", doc);
        !error.empty())
        return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        std::string error =
            engine::BuildObjects(doc, "scenes/Props.json", stage.game->project, roots);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.PauseTiming();
        roots.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Zones of 100 objects.
void BM_BuildObjects(benchmark::State& state) {
    BuildObjects(state, kPerZone);
}
BENCHMARK(BM_BuildObjects)
    ->ArgName("objects")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Every object a root of the same name: the longest sibling lists.
void BM_BuildObjectsFlat(benchmark::State& state) {
    BuildObjects(state, 1);
}
BENCHMARK(BM_BuildObjectsFlat)
    ->ArgName("objects")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The whole load by build index: read, parse, build, unload the scene before,
// then Awake and OnEnable for the new objects. Each iteration first loads the
// empty scene and runs a frame (not timed), then times the load of the prop scene.
void BM_LoadSceneNow(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), kPerZone);
    if (!stage.ok) return state.SkipWithError("the scene did not load");
    engine::SceneManager& scenes = stage.game->scenes;
    for (auto _ : state) {
        state.PauseTiming();
        scenes.LoadSceneNow(1);
        stage.game->Frame();  // the unloaded scene's pending Start calls are dropped
        bench::DrainLog();
        state.ResumeTiming();
        if (!scenes.LoadSceneNow(0)) return state.SkipWithError("the scene did not load");
    }
    bench::DrainLog();
}
BENCHMARK(BM_LoadSceneNow)->ArgName("objects")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

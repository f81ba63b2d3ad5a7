// One save of the settings: DataManager::SaveData writes the XML document to a
// temporary file in the data folder, syncs it to disk, renames it over the old
// file and syncs the folder. The XML text alone is measured beside it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchAssets.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"

namespace {

void BM_SaveData(benchmark::State& state) {
    bench::TempProject project({bench::SceneText{
        "Save", R"({"objects": [{"name": "Systems", "components": [{"type": "DataManager"}]}]})"}});
    testing_support::TestEngine game(project.path());
    if (!game->Start() || !encore::DataManager::Instance())
        return state.SkipWithError("no DataManager is running");
    encore::DataManager& data = *encore::DataManager::Instance();
    bench::DrainLog();
    int n = 0;
    for (auto _ : state) {
        data.gameDataSave.audio.musicVolume = static_cast<float>(n++ % 100) / 100.0f;
        data.SaveData();
        bench::DrainLog();
    }
    if (!std::filesystem::is_regular_file(data.SavePath()))
        state.SkipWithError("the save file was not written");
    state.SetLabel(data.SavePath());
}
// Wall time: most of a save is waiting for the disk.
BENCHMARK(BM_SaveData)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_WriteGameDataXml(benchmark::State& state) {
    encore::GameData data;
    for (auto _ : state)
        benchmark::DoNotOptimize(encore::WriteGameDataXml(data));
}
BENCHMARK(BM_WriteGameDataXml)->Unit(benchmark::kMicrosecond);

}  // namespace

// Importing the game's own models from the bytes of their .glb files, as a
// level start does (the file reads are left out): every character and prop,
// one after the other; prints the time for all of them and the models imported
// a second (per_model). Under callgrind
// (--toggle-collect='engine::ImportGlb*', then the same with
// 'tinygltf::TinyGLTF::LoadBinaryFromMemory*') it gives the instructions of
// the whole import and of tinygltf's parse within it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/model/GltfImport.h"
#include "engine/model/Model.h"

namespace {

struct GlbFile {
    std::string path;
    std::vector<unsigned char> bytes;
};

const std::vector<GlbFile>& Files() {
    static const std::vector<GlbFile> files = [] {
        std::vector<GlbFile> out;
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::string(ENCORE_ASSETS) + "/models"))
            if (e.path().extension() == ".glb") {
                std::ifstream in(e.path(), std::ios::binary);
                out.push_back({e.path().string(), {std::istreambuf_iterator<char>(in), {}}});
            }
        return out;
    }();
    return files;
}

void BM_ImportEveryModel(benchmark::State& state) {
    const std::vector<GlbFile>& files = Files();
    if (files.empty()) return state.SkipWithError("no .glb files under assets/models");
    size_t bytes = 0;
    for (auto _ : state) {
        for (const GlbFile& f : files) {
            engine::Model model;
            std::string error = engine::ImportGlb(f.bytes, f.path, model);
            if (!error.empty()) return state.SkipWithError((f.path + ": " + error).c_str());
            benchmark::DoNotOptimize(model.meshes.data());
            bytes += f.bytes.size();
        }
    }
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(files.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ImportEveryModel)->Unit(benchmark::kMillisecond);

}  // namespace

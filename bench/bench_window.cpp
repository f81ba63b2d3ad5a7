// The Level drawn in a real window (SDL on the system's GL driver; with no
// display, run it under `xvfb-run -s "-screen 0 1920x1080x24"`), at 1280x720,
// with the cast of six and with a crowd of extra characters, each moving
// through its idle clip, seen from the entrance (nearly everything in view)
// or turning on the spot, 3 degrees a frame (most of the room out of view
// most of the time). Every frame ends with glFinish, so its drawing is done
// inside the time. Counters: ms_wall and ms_cpu are the median
// milliseconds a frame of wall time and of CPU time over all threads (the
// driver rasterises on threads of its own), over rounds of frames.
// bench/compare_frames.py runs two builds' programs in alternating rounds and
// prints their ratios.
#include <GLES3/gl3.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

[[nodiscard]] std::string StartLevel(testing_support::TempDir& data,
                                     std::unique_ptr<engine::Engine>& game) {
    encore::RegisterGameTypes();
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assetsPath = ENCORE_ASSETS;
    options.dataPath = data.path();
    options.logToFile = false;
    options.renderMode = engine::RenderMode::Window;
    options.fixedClock = true;  // the same animation poses in every run
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    game = std::make_unique<engine::Engine>(options);
    auto* renderer = game->GetSubsystem<engine::RenderSystem>();
    for (const auto& line : engine::Log::TakeLines())
        if (line.text.find("drawing offscreen instead") != std::string::npos) {
            game.reset();
            return "no window can open here (run under xvfb-run)";
        }
    if (!renderer || !renderer->ok() || !game->Start()) {
        game.reset();
        return "no GL context";
    }
    if (game->app.screenWidth != kWidth || game->app.screenHeight != kHeight) {
        game.reset();
        return "the window did not open at 1280x720 (a screen that small?)";
    }
    game->scenes.LoadSceneNow(game->scenes.BuildIndexOf("Level"));
    return {};
}

/// Adds `count` characters on a grid over the Level's floor (x -9..9, z -1..25),
/// each a model with its animator playing the idle loop, the cast's models in turn.
void AddCrowd(int count) {
    static const char* const kCast[] = {"rivet", "trill", "bramble", "orin", "boxley", "petal"};
    constexpr int kColumns = 10;
    auto* scene = engine::Scenes().activeScene();
    for (int i = 0; i < count; ++i) {
        std::string who = kCast[i % 6];
        auto object = std::make_unique<engine::GameObject>("Extra");
        object->transform().localPosition = {-9.0f + 2.0f * static_cast<float>(i % kColumns), 0.0f,
                                             -1.0f + 2.6f * static_cast<float>(i / kColumns % 10)};
        object->transform().SetLocalEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        object->AddComponent<engine::ModelInstance>()->model = "models/" + who + ".glb";
        (void)engine::AnimatorController::LoadAsset(
            "animators/" + who + ".json", object->AddComponent<engine::Animator>()->controller);
        engine::GameObject* raw = object.get();
        scene->AddRoot(std::move(object));
        engine::Lifecycle::MakeLive(*raw);
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// One iteration is a round of frames; the counters are the medians of the rounds.
void BM_LevelWindowFrame(benchmark::State& state) {
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> game;
    if (std::string why = StartLevel(data, game); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int extra = static_cast<int>(state.range(0)) - 6;
    if (extra > 0) AddCrowd(extra);
    engine::GameObject* player = engine::FindByPath("Player");
    const bool turning = state.range(1) == 1;
    float heading = 0.0f;
    auto frame = [&] {
        if (turning && player) {
            heading = heading >= 357.0f ? 0.0f : heading + 3.0f;
            player->transform().SetLocalEulerAngles({0.0f, heading, 0.0f});
        }
        game->Frame();
    };
    for (int i = 0; i < 30; ++i)
        frame();  // models uploaded, animators running
    glFinish();
    engine::Log::TakeLines();
    constexpr int kFramesPerRound = 10;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuMs();
        for (int i = 0; i < kFramesPerRound; ++i) {
            frame();
            glFinish();
        }
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        wall.push_back(took.count() / kFramesPerRound);
        cpu.push_back((CpuMs() - cpuStart) / kFramesPerRound);
        engine::Log::TakeLines();
    }
    state.counters["ms_wall"] = Median(wall);
    state.counters["ms_cpu"] = Median(cpu);
}
BENCHMARK(BM_LevelWindowFrame)
    ->ArgNames({"characters", "turning"})
    ->ArgsProduct({{6, 36, 96}, {0, 1}})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Not a timing: the frame drawn straight into the window's back buffer and
/// the same frame drawn into the frame buffer a screenshot reads, compared.
/// The driver writes the shader's colours into the window's own pixel format
/// (BGRX on X11, where the frame buffer is RGBA), and Mesa's llvmpipe rounds
/// a few of them (some 50 of 921,600 pixels) one step apart there:
/// `differing_pixels` counts them over the rounds, `max_step` is the largest
/// difference in a channel (1 of 255), `direct` is 1 when the window was
/// drawn straight into.
void BM_WindowPictureIsTheKeptPicture(benchmark::State& state) {
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> game;
    if (std::string why = StartLevel(data, game); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    AddCrowd(static_cast<int>(state.range(0)) - 6);
    auto* renderer = game->GetSubsystem<engine::RenderSystem>();
    int differing = 0, direct = 1, maxStep = 0;
    for (auto _ : state) {
        for (int i = 0; i < 45; ++i)
            game->Frame();
        // The same scene drawn again each way, between two frames: read from
        // the back buffer before it is shown, and from the kept frame buffer.
        std::vector<uint8_t> straight, kept;
        int w = 0, h = 0;
        renderer->KeepFrames(false);
        renderer->Render();
        direct &= renderer->DrawsToWindow() ? 1 : 0;
        renderer->ReadFrame(straight, w, h);
        renderer->KeepFrames(true);
        renderer->Render();
        direct &= renderer->DrawsToWindow() ? 0 : 1;
        renderer->ReadFrame(kept, w, h);
        renderer->KeepFrames(false);
        if (straight.size() != kept.size()) {
            differing += w * h;
            continue;
        }
        for (size_t p = 0; p < kept.size(); p += 4) {
            differing += !std::equal(&kept[p], &kept[p] + 3, &straight[p]);
            for (size_t c = p; c < p + 3; ++c)
                maxStep = std::max(maxStep, std::abs(kept[c] - straight[c]));
        }
        engine::Log::TakeLines();
    }
    state.counters["differing_pixels"] = differing;
    state.counters["max_step"] = maxStep;
    state.counters["direct"] = direct;
}
BENCHMARK(BM_WindowPictureIsTheKeptPicture)
    ->ArgName("characters")
    ->Arg(6)
    ->Arg(36)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

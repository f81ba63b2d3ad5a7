#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/ads/AdsSystem.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gui.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Engine* current = nullptr;
// A frame never runs more fixed steps than this, however long it was.
constexpr int kMaxFixedSteps = 100;

}  // namespace

Engine::Engine(const EngineOptions& options) {
    previous = current;
    current = this;
    world.Provide<SceneManager>(&scenes);
    world.Provide<ProjectSettings>(&project);
    world.Provide<WebClient>(&web);
    world.rootLists = [this] { return scenes.AllRootLists(); };
    Prefab::ClearCache();
    AssetCache::Clear();
    app.assetsPath = options.assetsPath;
    std::string noDataFolder;
    if (options.dataPath.empty())
        noDataFolder = DefaultPersistentDataPath(app.persistentDataPath);
    else
        app.persistentDataPath = options.dataPath;
    while (app.persistentDataPath.size() > 1 && app.persistentDataPath.back() == '/')
        app.persistentDataPath.pop_back();
    if (app.persistentDataPath.empty()) {
        Log::Warning("Application: no data folder (" + noDataFolder +
                     "); settings and the log file are not kept this run");
    } else {
        std::error_code ec;
        std::filesystem::create_directories(app.persistentDataPath, ec);
    }
    app.screenWidth = options.screenWidth;
    app.screenHeight = options.screenHeight;
    if (options.logToFile && !app.persistentDataPath.empty())
        Log::SetFile(app.persistentDataPath + "/encore.log");
    if (options.fixedClock)
        clock = std::make_unique<FixedClock>(options.fixedDeltaTime, options.paceFixedClock);
    else
        clock = std::make_unique<RealClock>(options.paceRealClock);
    Platform* platform = nullptr;
    if (options.renderMode != RenderMode::None) {
        // The platform first: it pumps the events the others read this frame.
        platform = &AddSubsystem(
            std::make_unique<Platform>(world, options.renderMode == RenderMode::Offscreen,
                                       options.screenWidth, options.screenHeight));
        AddSubsystem(std::make_unique<RenderSystem>(world, *platform));
    }
    AddSubsystem(std::make_unique<TweenSystem>());  // tweens before animators, as the frame says
    // Input after the platform, which hands it the events; the UI routes its touches.
    AddSubsystem(std::make_unique<InputSystem>(world))
        .SetTouchScreen(options.touchScreen.value_or(platform && platform->touchScreen()));
    AddSubsystem(std::make_unique<UiSystem>(world));
    AddSubsystem(std::make_unique<PhysicsSystem>(world));
    AddSubsystem(std::make_unique<AnimationSystem>());
    AddSubsystem(std::make_unique<AudioSystem>(world, options.audioLoopbackOnly));
    AddSubsystem(std::make_unique<ads::AdsSystem>(world));
}

Engine::~Engine() {
    // Shut-down runs every destruction hook; what those hooks destroy goes too.
    scenes.DestroyAll();
    world.DestroyMarked();
    routines.Clear();
    // Later subsystems may use earlier ones (audio after the window): undo in reverse.
    while (!subsystems.empty()) {
        subsystems.back().subsystem.reset();
        world.Withdraw(subsystems.back().type);
        subsystems.pop_back();
    }
    Prefab::ClearCache();
    AssetCache::Clear();
    Log::SetFile("");
    current = previous;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

bool Engine::Start() {
    std::string error = project.Load(app.assetsPath);
    if (!error.empty()) {
        Log::Error(error);
        return false;
    }
    scenes.SetBuild(project.build);
    return scenes.LoadSceneNow(0);
}

void Engine::Frame() {
    double dt = clock->NextFrame();
    time.frameCount += 1;
    time.unscaledDeltaTime = static_cast<float>(dt);
    time.unscaledTime += dt;
    time.deltaTime = time.paused
                         ? 0.0f
                         : std::min(static_cast<float>(dt), time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;

    for (auto& s : subsystems)
        s.subsystem->BeginFrame();
    // A scene whose load is due is built before this frame's hooks run, so it
    // starts, updates and animates before it is first drawn: the frame after
    // a loading screen already shows the scene as every later one does.
    scenes.ProcessAsync();
    world.RunPendingStarts();

    if (time.fixedDeltaTime > 0.0f) {
        fixedAccumulator += time.deltaTime;
        float frameDelta = time.deltaTime;
        int steps = 0;
        while (fixedAccumulator >= time.fixedDeltaTime && steps < kMaxFixedSteps) {
            float step = time.fixedDeltaTime;
            time.inFixedStep = true;
            time.deltaTime = step;
            for (Component* c : runnable.Get(world, RunnableList::Hook::FixedUpdate))
                if (Lifecycle::Runnable(*c)) Lifecycle::FixedUpdate(*c);
            for (auto& s : subsystems)
                s.subsystem->FixedStep(step);
            time.fixedTime += step;
            fixedAccumulator -= step;
            ++steps;
        }
        if (steps == kMaxFixedSteps) fixedAccumulator = 0.0;
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }

    world.RunPendingStarts();
    for (Component* c : runnable.Get(world, RunnableList::Hook::Update))
        if (Lifecycle::Runnable(*c)) Lifecycle::Update(*c);

    routines.ResumeDue();
    delayedCalls.RunDue();
    for (auto& s : subsystems)
        s.subsystem->AfterUpdate();

    for (Component* c : runnable.Get(world, RunnableList::Hook::LateUpdate))
        if (Lifecycle::Runnable(*c)) Lifecycle::LateUpdate(*c);

    web.Poll();
    for (auto& s : subsystems)
        s.subsystem->BetweenFrames();

    for (auto& s : subsystems)
        s.subsystem->Render();
    Gui::BeginPass();  // the GUI pass holds this frame's labels only; drawn at EndFrame
    for (Component* c : runnable.Get(world, RunnableList::Hook::OnGUI))
        if (Lifecycle::Runnable(*c)) Lifecycle::OnGUI(*c);
    for (auto& s : subsystems)
        s.subsystem->OnGUI();

    world.DestroyMarked();
    scenes.EndOfFrame();
    for (auto& s : subsystems)
        s.subsystem->EndFrame();
    clock->Pace(app.targetFrameRate);
}

void Engine::Run() {
    while (!app.quitRequested)
        Frame();
}

}  // namespace engine

#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/ads/Ads.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Engine* current = nullptr;
// A frame never runs more fixed steps than this, however long it was.
constexpr int kMaxFixedSteps = 100;

void CollectComponents(GameObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (Lifecycle::Runnable(*c)) out.push_back(c.get());
    for (auto& child : o.children())
        CollectComponents(*child, out);
}

}  // namespace

Engine::Engine(const EngineOptions& options) {
    previous = current;
    current = this;
    Prefab::ClearCache();
    AssetCache::Clear();
    app.assetsPath = options.assetsPath;
    app.persistentDataPath =
        options.dataPath.empty() ? DefaultPersistentDataPath() : options.dataPath;
    while (app.persistentDataPath.size() > 1 && app.persistentDataPath.back() == '/')
        app.persistentDataPath.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);
    app.screenWidth = options.screenWidth;
    app.screenHeight = options.screenHeight;
    if (options.logToFile) Debug::SetFile(app.persistentDataPath + "/encore.log");
    if (options.fixedClock)
        clock = std::make_unique<FixedClock>(options.fixedDeltaTime, options.paceFixedClock);
    else
        clock = std::make_unique<RealClock>();
    if (options.renderMode != RenderMode::None) {
        // The platform first: it pumps the events the others read this frame.
        auto platform =
            std::make_unique<Platform>(*this, options.renderMode == RenderMode::Offscreen,
                                       options.screenWidth, options.screenHeight);
        auto renderer = std::make_unique<RenderSystem>(*this, *platform);
        AddSubsystem(std::move(platform));
        AddSubsystem(std::move(renderer));
    }
    AddSubsystem(std::make_unique<TweenSystem>());  // tweens before animators, as the frame says
    // Input after the platform, which hands it the events; the UI routes its touches.
    AddSubsystem(std::make_unique<InputSystem>(*this));
    AddSubsystem(std::make_unique<UiSystem>(*this));
    AddSubsystem(std::make_unique<PhysicsSystem>(*this));
    AddSubsystem(std::make_unique<AnimationSystem>());
    AddSubsystem(std::make_unique<AudioSystem>(*this, options.audioLoopbackOnly));
    AddSubsystem(std::make_unique<ads::AdsSystem>(*this));
}

Engine::~Engine() {
    // Shut-down runs every destruction hook; what those hooks destroy goes too.
    scenes.DestroyAll();
    DestroyMarked();
    routines.Clear();
    // Later subsystems may use earlier ones (audio after the window): undo in reverse.
    while (!subsystems.empty())
        subsystems.pop_back();
    Prefab::ClearCache();
    AssetCache::Clear();
    Debug::SetFile("");
    current = previous;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

TimeState& Time() {
    return Engine::Current().time;
}
ApplicationState& Application() {
    return Engine::Current().app;
}
SceneManager& Scenes() {
    return Engine::Current().scenes;
}

bool Engine::Start() {
    std::string error = project.Load(app.assetsPath);
    if (!error.empty()) {
        Debug::Log(error);
        return false;
    }
    scenes.SetBuild(project.build);
    return scenes.LoadSceneNow(0);
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
    subsystems.push_back(std::move(subsystem));
}

void Engine::MarkForDestroy(GameObject* object) {
    destroyObjects.emplace_back(object);
    object->destroyMarked = true;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            c->destroyMarked = true;
        for (auto& child : o->children())
            stack.push_back(child.get());
    }
}

void Engine::MarkForDestroy(Component* component) {
    if (component == &component->transform()) return;  // an object keeps its Transform
    component->destroyMarked = true;
    destroyComponents.emplace_back(component);
}

void Engine::QueueStart(Component* component) {
    pendingStarts.emplace_back(component);
}

void Engine::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        for (auto& ref : batch)
            if (Component* c = ref.Get()) Lifecycle::StartIfPending(*c);
    }
}

void Engine::CollectRunnable() {
    runnable.clear();
    for (auto* roots : scenes.AllRootLists())
        for (auto& r : *roots)
            CollectComponents(*r, runnable);
}

void Engine::DestroyMarked() {
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) Lifecycle::DestroyNow(*c);
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) Lifecycle::DestroyNow(*o);
    }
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
        s->BeginFrame();
    RunPendingStarts();

    if (time.fixedDeltaTime > 0.0f) {
        fixedAccumulator += time.deltaTime;
        float frameDelta = time.deltaTime;
        int steps = 0;
        while (fixedAccumulator >= time.fixedDeltaTime && steps < kMaxFixedSteps) {
            float step = time.fixedDeltaTime;
            time.inFixedStep = true;
            time.deltaTime = step;
            CollectRunnable();
            for (Component* c : runnable)
                if (Lifecycle::Runnable(*c)) Lifecycle::FixedUpdate(*c);
            for (auto& s : subsystems)
                s->FixedStep(step);
            time.fixedTime += step;
            fixedAccumulator -= step;
            ++steps;
        }
        if (steps == kMaxFixedSteps) fixedAccumulator = 0.0;
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }

    RunPendingStarts();
    CollectRunnable();
    for (Component* c : runnable)
        if (Lifecycle::Runnable(*c)) Lifecycle::Update(*c);

    routines.ResumeDue();
    delayedCalls.RunDue();
    for (auto& s : subsystems)
        s->AfterUpdate();

    CollectRunnable();
    for (Component* c : runnable)
        if (Lifecycle::Runnable(*c)) Lifecycle::LateUpdate(*c);

    scenes.ProcessAsync();
    web.Poll();
    for (auto& s : subsystems)
        s->BetweenFrames();

    for (auto& s : subsystems)
        s->Render();
    CollectRunnable();
    GUI::BeginPass();  // the GUI pass holds this frame's labels only; drawn at EndFrame
    for (Component* c : runnable)
        if (Lifecycle::Runnable(*c)) Lifecycle::OnGUI(*c);
    for (auto& s : subsystems)
        s->OnGUI();

    DestroyMarked();
    scenes.EndOfFrame();
    for (auto& s : subsystems)
        s->EndFrame();
    clock->Pace(app.targetFrameRate);
}

void Engine::Run() {
    while (!app.quitRequested)
        Frame();
}

}  // namespace engine

// The running game: one Engine owns time, the scenes, the timed routines, the
// delayed calls, web requests and the subsystems that later facilities plug in
// (input, physics, animation, audio, rendering). Frame() runs one frame in the
// order docs/architecture.md gives.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/net/Web.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"

namespace engine {

/// A facility that takes part in the frame. Every hook is optional.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                    ///< pump input
    virtual void FixedStep(float dt) { (void)dt; }  ///< after FixedUpdate: physics
    virtual void AfterUpdate() {}                   ///< after routines: tweens, animators
    virtual void BetweenFrames() {}                 ///< after LateUpdate
    virtual void Render() {}                        ///< before OnGUI
    virtual void OnGUI() {}     ///< after the components' OnGUI: overlays (adverts)
    virtual void EndFrame() {}  ///< after destruction and scene switches
};

enum class RenderMode { None, Window, Offscreen };

struct EngineOptions {
    RenderMode renderMode = RenderMode::None;  ///< None: headless, no GL at all
    bool audioLoopbackOnly = true;             ///< false: try a real output device first
    std::string assetsPath = "assets";
    std::string dataPath;    ///< empty: SDL's preference path
    bool fixedClock = true;  ///< false: real time
    double fixedDeltaTime = 1.0 / 60.0;
    bool paceFixedClock = false;  ///< sleep to the frame rate even on the fixed clock
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool logToFile = true;
};

class Engine {
  public:
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Reads project.json and loads the scene at build index 0. Returns false
    /// (with a log line) when the project cannot start.
    bool Start();
    /// Runs one frame.
    void Frame();
    /// Runs frames until the application quits.
    void Run();

    void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
    /// The first subsystem of a type, or nullptr.
    template <class S>
    S* GetSubsystem() const {
        for (auto& s : subsystems)
            if (auto* typed = dynamic_cast<S*>(s.get())) return typed;
        return nullptr;
    }

    /// Automation commands beyond the script runner's own (`screenshot`,
    /// `audio`, ...; engine/automation/AutomationCommands.h adds them):
    /// given the rest of the line, return the JSON to print (nothing for
    /// commands that print nothing) or throw std::runtime_error for a bad line.
    using AutomationCommand = std::function<std::optional<std::string>(std::string_view args)>;
    std::map<std::string, AutomationCommand, std::less<>> automationCommands;

    TimeState time;
    ApplicationState app;
    ProjectSettings project;
    SceneManager scenes;
    RoutineScheduler routines;
    DelayedCalls delayedCalls;
    WebClient web;

    // Called by the object model.
    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);
    void QueueStart(Component* component);

  private:
    void RunPendingStarts();
    void CollectRunnable();
    void DestroyMarked();

    std::unique_ptr<Clock> clock;
    double fixedAccumulator = 0.0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<Component*> runnable;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    Engine* previous = nullptr;
};

TimeState& Time();
ApplicationState& Application();
SceneManager& Scenes();

}  // namespace engine

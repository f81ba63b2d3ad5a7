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
#include <typeindex>
#include <vector>

#include "engine/core/RunnableList.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/net/WebClient.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"

namespace engine {

enum class RenderMode { None, Window, Offscreen };

struct EngineOptions {
    RenderMode renderMode = RenderMode::None;  ///< None: headless, no GL at all
    bool audioLoopbackOnly = true;             ///< false: try a real output device first
    std::string assetsPath = "assets";
    std::string dataPath;    ///< empty: SDL's preference path
    bool fixedClock = true;  ///< false: real time
    double fixedDeltaTime = 1.0 / 60.0;
    bool paceFixedClock = false;  ///< sleep to the frame rate even on the fixed clock
    bool paceRealClock = true;    ///< false: the host calls each frame on time (a browser)
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// The screen takes touches (a phone's), whatever the platform says; unset:
    /// as the platform says (no platform in headless runs: no touch screen).
    std::optional<bool> touchScreen;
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

    /// Adds a facility at the end of the frame order; it can be found by its type.
    template <class S>
    S& AddSubsystem(std::unique_ptr<S> subsystem) {
        S& added = *subsystem;
        world.Provide<S>(&added);
        subsystems.push_back({std::type_index(typeid(S)), std::move(subsystem)});
        return added;
    }
    /// The subsystem of a type, or nullptr.
    template <class S>
    S* GetSubsystem() const {
        return world.Find<S>();
    }

    /// What the object model and the facilities see of the running game.
    World world;
    TimeState& time = world.time;
    ApplicationState& app = world.app;
    RoutineScheduler& routines = world.routines;
    DelayedCalls& delayedCalls = world.delayedCalls;

    ProjectSettings project;
    SceneManager scenes;
    WebClient web;

  private:
    std::unique_ptr<Clock> clock;
    double fixedAccumulator = 0.0;
    RunnableList runnable;
    struct AddedSubsystem {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    std::vector<AddedSubsystem> subsystems;
    Engine* previous = nullptr;
};

}  // namespace engine

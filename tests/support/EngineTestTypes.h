// Components and helpers shared by the engine's own tests: a recorder that
// notes every hook it receives, a probe with one field of each kind the
// reflection reads, and a fixture that runs an engine on a fixture folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Prefab.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {

using Lines = std::vector<std::string>;

/// Every hook a Recorder received, as "label.Hook", oldest first.
std::vector<std::string>& Events();
/// Called by every Recorder after it noted a hook; tests use it to act at a
/// given moment of the frame.
std::function<void(class Recorder&, std::string_view hook)>& OnHook();

class Recorder : public engine::Component {
  public:
    std::string label = "recorder";
    std::string throwIn;  ///< the hook that throws ("Update"); empty: none
    int updates = 0;

    static void Reflect(engine::TypeInfo<Recorder>& t);

    void Ping() { Note("Ping"); }
    void Say(std::string words) { Note("Say:" + words); }
    void Note(std::string_view what);

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override {
        ++updates;
        Hook("Update");
    }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnGUI() override { Hook("OnGUI"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

  private:
    void Hook(std::string_view name);
};

enum class Mood { Calm, Eager, Grumpy };

/// A plain record with a nested list.
struct Tuning {
    float speed = 1.0f;
    int lives = 3;
    std::vector<glm::vec3> stops;
    static void Reflect(engine::TypeInfo<Tuning>& t);
};

class Probe : public engine::Component {
  public:
    float speed = 1.0f;
    int count = 0;
    bool flag = false;
    std::string title;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    Mood mood = Mood::Calm;
    Tuning tuning;
    std::vector<std::string> words;
    engine::Ref<engine::GameObject> buddy;
    engine::Ref<Recorder> recorder;
    engine::EventList onPoke;
    std::shared_ptr<engine::Prefab> prefab;
    int hits = 0;  ///< working state

    static void Reflect(engine::TypeInfo<Probe>& t);

    void Poke() { onPoke.Invoke(); }
    void PokeWith(float value);
    void Add(int n) { hits += n; }
    float Scaled(float by) { return speed * by; }
    std::string Title() const { return title; }
};

/// Notes the subsystem slots of a frame as "sub.Slot".
class RecordingSubsystem : public engine::Subsystem {
  public:
    void BeginFrame() override { Events().push_back("sub.BeginFrame"); }
    void FixedStep(float) override { Events().push_back("sub.FixedStep"); }
    void AfterUpdate() override { Events().push_back("sub.AfterUpdate"); }
    void BetweenFrames() override { Events().push_back("sub.BetweenFrames"); }
    void Render() override { Events().push_back("sub.Render"); }
    void EndFrame() override { Events().push_back("sub.EndFrame"); }
};

void RegisterEngineTestTypes();

/// Runs an engine on tests/fixtures/NAME; clears recorded events on start.
class EngineTest : public ::testing::Test {
  protected:
    void Boot(const std::string& fixture);
    void TearDown() override;
    /// Loads a scene of the build at once; returns the events its loading recorded.
    std::vector<std::string> LoadNow(std::string_view scene);
    /// Fixed steps of one frame's length, so that every frame has exactly one.
    void OneFixedStepPerFrame() { E().time.fixedDeltaTime = 1.0f / 60.0f; }
    /// The events recorded since the last call.
    std::vector<std::string> TakeEvents();
    Recorder* RecorderAt(std::string_view path, std::string_view label = {});
    engine::Engine& E() { return **te; }

    std::unique_ptr<testing_support::TestEngine> te;
};

/// The events of `events` whose label part is `label` ("a.Update" has label "a").
std::vector<std::string> Only(const std::vector<std::string>& events, std::string_view label);
/// The first and the last of those events, or "(none)".
std::string FirstOf(const std::vector<std::string>& events, std::string_view label);
std::string LastOf(const std::vector<std::string>& events, std::string_view label);

}  // namespace engine_tests

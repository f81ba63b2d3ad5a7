/*
 * Recorders append "label.Hook" lines to one list shared by the whole process, and the fixture
 * cuts that list into the stretches a test looks at. Boot starts an engine and empties the list,
 * LoadNow and TakeEvents hand over what has gathered since, and Only, FirstOf and LastOf narrow a
 * taken list to one label. The list and the OnHook callback outlive a single test, so Boot and
 * TearDown both reset them.
 */
#include "tests/support/EngineTestTypes.h"

#include <stdexcept>

#include "engine/scene/ObjectPath.h"

namespace engine {

template <>
struct EnumNames<engine_tests::Mood> {
    // Holds one pair for each Mood enumerator; a new enumerator needs its own entry.
    static constexpr std::pair<engine_tests::Mood, const char*> values[] = {
        {engine_tests::Mood::Calm, "Calm"},
        {engine_tests::Mood::Eager, "Eager"},
        {engine_tests::Mood::Grumpy, "Grumpy"}};
};

}  // namespace engine

namespace engine_tests {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

std::function<void(Recorder&, std::string_view)>& OnHook() {
    static std::function<void(Recorder&, std::string_view)> hook;
    return hook;
}

void Recorder::Reflect(engine::TypeInfo<Recorder>& t) {
    t.Field("label", &Recorder::label)
        .Field("throwIn", &Recorder::throwIn)
        .State("updates", &Recorder::updates)
        .Operation("Ping", &Recorder::Ping)
        .Operation("Say", &Recorder::Say);
}

void Recorder::Note(std::string_view what) {
    Events().push_back(label + "." + std::string(what));
}

void Recorder::Hook(std::string_view name) {
    // The event is noted before the callback and the throw, so a hook that throws still leaves its
    // line: label "a" with throwIn "Update" records "a.Update", then throws "boom in a". The
    // callback may set throwIn to make this very hook throw.
    Note(name);
    if (OnHook()) OnHook()(*this, name);
    if (!throwIn.empty() && throwIn == name) throw std::runtime_error("boom in " + label);
}

void Tuning::Reflect(engine::TypeInfo<Tuning>& t) {
    t.Field("speed", &Tuning::speed).Field("lives", &Tuning::lives).Field("stops", &Tuning::stops);
}

void Probe::Reflect(engine::TypeInfo<Probe>& t) {
    t.Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("flag", &Probe::flag)
        .Field("title", &Probe::title)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("mood", &Probe::mood)
        .Field("tuning", &Probe::tuning)
        .Field("words", &Probe::words)
        .Field("buddy", &Probe::buddy)
        .Field("recorder", &Probe::recorder)
        .Field("onPoke", &Probe::onPoke)
        .Field("prefab", &Probe::prefab)
        .State("hits", &Probe::hits)
        .Operation("Poke", &Probe::Poke)
        .Operation("PokeWith", &Probe::PokeWith)
        .Operation("Add", &Probe::Add)
        .Operation("Scaled", &Probe::Scaled)
        .Operation("Title", &Probe::Title);
}

void Probe::PokeWith(float value) {
    // The argument lives on this stack frame, so its pointer is good only until Invoke returns.
    engine::Json arg = value;
    onPoke.Invoke(&arg);
}

void RegisterEngineTestTypes() {
    engine::TypeRegistry::Register<Recorder>("EngineTestRecorder");
    engine::TypeRegistry::Register<Probe>("EngineTestProbe");
}

void EngineTest::Boot(const std::string& fixture) {
    RegisterEngineTestTypes();
    Events().clear();
    OnHook() = nullptr;
    te = std::make_unique<testing_support::TestEngine>(
        testing_support::TestEngine::Fixture(fixture));
    // A failed ASSERT returns from Boot alone; the calling test carries on unless it checks for
    // the failure.
    ASSERT_TRUE(E().Start()) << ::testing::PrintToString(te->Log());
    te->Log();
    Events().clear();
}

void EngineTest::TearDown() {
    // Cleared before the engine goes, because hooks run during its destruction could otherwise
    // call a lambda whose captured test locals are gone. Events are emptied last to drop what
    // those hooks noted.
    OnHook() = nullptr;
    te.reset();
    Events().clear();
}

std::vector<std::string> EngineTest::LoadNow(std::string_view scene) {
    int index = E().scenes.BuildIndexOf(scene);
    EXPECT_GE(index, 0) << scene;
    EXPECT_TRUE(E().scenes.LoadSceneNow(index)) << ::testing::PrintToString(te->Log());
    te->Log();
    // Events still untaken from before the load come back too, ahead of its own.
    return TakeEvents();
}

std::vector<std::string> EngineTest::TakeEvents() {
    return std::exchange(Events(), {});
}

Recorder* EngineTest::RecorderAt(std::string_view path, std::string_view label) {
    engine::GameObject* o = engine::FindByPath(path);
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* r = dynamic_cast<Recorder*>(c.get()); r && (label.empty() || r->label == label))
            return r;
    return nullptr;
}

std::vector<std::string> Only(const std::vector<std::string>& events, std::string_view label) {
    std::vector<std::string> out;
    // The dot must follow the label directly, so "a" matches "a.Update" but not "ab.Update"; the
    // size test keeps that index in range.
    for (auto& e : events)
        if (e.size() > label.size() && e.compare(0, label.size(), label) == 0 &&
            e[label.size()] == '.')
            out.push_back(e);
    return out;
}

std::string FirstOf(const std::vector<std::string>& events, std::string_view label) {
    auto mine = Only(events, label);
    return mine.empty() ? "(none)" : mine.front();
}

std::string LastOf(const std::vector<std::string>& events, std::string_view label) {
    auto mine = Only(events, label);
    return mine.empty() ? "(none)" : mine.back();
}

}  // namespace engine_tests

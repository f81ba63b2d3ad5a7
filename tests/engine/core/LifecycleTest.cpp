// Component hooks: the order of one frame, deferred Awake, Start before the
// first Update, enable/disable notifications, end-of-frame destruction and
// guarded hooks.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::Destroy;
using engine::FindByPath;
using engine::GameObject;
using engine::Ref;

// Suspends once, so the note comes a frame after the start. It holds the recorder by reference, so
// the recorder must outlive the wait.
engine::Routine NoteAfterNextFrame(Recorder& r) {
    co_await engine::NextFrame{};
    r.Note("Routine");
}

// Boots the project but loads no scene: the tests pick theirs with LoadNow, which hands back the
// events of loading, so later lists start with the first frame.
class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override { Boot("engine-life"); }
};

TEST_F(LifecycleTest, OneFrameRunsTheHooksInTheFrameOrder) {
    E().AddSubsystem(std::make_unique<RecordingSubsystem>());
    // The expected lists hold exactly one FixedUpdate and one FixedStep a frame, so the number of
    // steps must not depend on the frame's length.
    OneFixedStepPerFrame();
    LoadNow("Single");
    // Started in Start, both fall due in the second frame.
    OnHook() = [](Recorder& r, std::string_view hook) {
        if (hook != "Start") return;
        r.StartCoroutine(NoteAfterNextFrame(r));
        // Even with a delay of 0 the call does not run in the frame that asked for it. In the next
        // one it comes after Update and after the resumed routine.
        r.Invoke("Ping", 0.0f);
    };

    te->Frames(1);
    EXPECT_EQ(TakeEvents(), (Lines{"sub.BeginFrame", "a.Start", "a.FixedUpdate", "sub.FixedStep",
                                   "a.Update", "sub.AfterUpdate", "a.LateUpdate",
                                   "sub.BetweenFrames", "sub.Render", "a.OnGUI", "sub.EndFrame"}));
    te->Frames(1);
    EXPECT_EQ(TakeEvents(), (Lines{"sub.BeginFrame", "a.FixedUpdate", "sub.FixedStep", "a.Update",
                                   "a.Routine", "a.Ping", "sub.AfterUpdate", "a.LateUpdate",
                                   "sub.BetweenFrames", "sub.Render", "a.OnGUI", "sub.EndFrame"}));
    EXPECT_EQ(te->Log(), Lines{});
}

TEST_F(LifecycleTest, LoadingAwakensOnlyWhatIsActiveAndEnablesOnlyEnabledComponents) {
    // Off's component is disabled but its object is active, so it gets Awake without OnEnable.
    // Asleep and its child are inactive and get neither.
    EXPECT_EQ(LoadNow("Life"),
              (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "child.Awake",
                     "child.OnEnable", "off.Awake", "w.Awake", "w.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsForAnInactiveObjectUntilItIsActivated) {
    OneFixedStepPerFrame();
    LoadNow("Life");
    te->Frames(2);
    // Toggling its component does not wake it either.
    RecorderAt("Asleep")->SetEnabled(false);
    RecorderAt("Asleep")->SetEnabled(true);
    EXPECT_EQ(Only(TakeEvents(), "asleep"), Lines{});

    // Activated from another component's Update: Awake and OnEnable at once,
    // Start only before the object's first Update, in the next frame.
    OnHook() = [](Recorder& r, std::string_view hook) {
        // Two frames have already run, so the third Update falls in the single frame that follows,
        // and the object is activated in the middle of its Update phase.
        if (r.label == "w" && hook == "Update" && r.updates == 3)
            FindByPath("Asleep")->SetActive(true);
    };
    te->Frames(1);
    auto events = TakeEvents();
    // No LateUpdate or OnGUI in this frame either: until Start has run, the component takes no
    // part in the later phases.
    EXPECT_EQ(Only(events, "asleep"), (Lines{"asleep.Awake", "asleep.OnEnable"}));
    EXPECT_EQ(Only(events, "asleepChild"), (Lines{"asleepChild.Awake", "asleepChild.OnEnable"}));

    te->Frames(1);
    EXPECT_EQ(Only(TakeEvents(), "asleep"),
              (Lines{"asleep.Start", "asleep.FixedUpdate", "asleep.Update", "asleep.LateUpdate",
                     "asleep.OnGUI"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenForALateEnabledComponent) {
    LoadNow("Life");
    te->Frames(3);
    RecorderAt("Off")->SetEnabled(true);
    // Taking the events empties the record. That drops a.Start from the first three frames, which
    // is why the count for a below is 0 while the count for off is 1.
    EXPECT_EQ(Only(TakeEvents(), "off"), (Lines{"off.OnEnable"}));
    te->Frames(3);
    auto events = TakeEvents();
    for (const char* label : {"a", "off"}) {
        auto mine = Only(events, label);
        EXPECT_EQ(std::count(mine.begin(), mine.end(), std::string(label) + ".Start"),
                  label == std::string("off") ? 1 : 0)
            << label;
    }
    auto off = Only(events, "off");
    // Start has to come before FixedUpdate too, not just before Update, so it must be the first of
    // off's events.
    EXPECT_EQ(FirstOf(off, "off"), "off.Start");
    EXPECT_EQ(std::count(off.begin(), off.end(), "off.Update"), 3);
}

TEST_F(LifecycleTest, SetActiveAndSetEnabledNotifyOnlyOnARealChange) {
    LoadNow("Life");
    te->Frames(1);
    TakeEvents();
    GameObject* first = FindByPath("First");
    GameObject* child = FindByPath("First/Child");
    Recorder* a = RecorderAt("First", "a");
    ASSERT_TRUE(first && child && a);

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines expected;
    };
    // The steps run in order, each from the state the last one left. Enabling a under the inactive
    // First is silent but remembered, so activating First reports a.OnEnable. Child was switched
    // off itself in the meantime, so that same activation leaves it out until its own SetActive.
    const Step steps[] = {
        {"disable a", [&] { a->SetEnabled(false); }, {"a.OnDisable"}},
        {"disable a again", [&] { a->SetEnabled(false); }, {}},
        {"deactivate First", [&] { first->SetActive(false); }, {"b.OnDisable", "child.OnDisable"}},
        {"enable a under an inactive object", [&] { a->SetEnabled(true); }, {}},
        {"deactivate Child under an inactive parent", [&] { child->SetActive(false); }, {}},
        {"activate First", [&] { first->SetActive(true); }, {"a.OnEnable", "b.OnEnable"}},
        {"activate First again", [&] { first->SetActive(true); }, {}},
        {"activate Child", [&] { child->SetActive(true); }, {"child.OnEnable"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(TakeEvents(), step.expected) << step.what;
    }
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(LifecycleTest, MovingAnObjectInAndOutOfAnInactiveParentSwitchesItsSubtree) {
    LoadNow("Life");
    te->Frames(1);
    TakeEvents();
    GameObject* first = FindByPath("First");
    GameObject* child = FindByPath("First/Child");
    GameObject* asleep = FindByPath("Asleep");
    GameObject* asleepChild = FindByPath("Asleep/AsleepChild");
    ASSERT_TRUE(first && child && asleep && asleepChild);
    // Child gets a child of its own, so that the move carries a subtree.
    auto* below = new GameObject("Below");
    below->transform().SetParent(&child->transform(), false);
    auto* belowRecorder = below->AddComponent<Recorder>();
    belowRecorder->label = "below";  // not live yet: no hook has run
    // An object built in code gets Awake and OnEnable only here, so the label has to be set before
    // this or the notes would carry the wrong name.
    engine::Lifecycle::MakeLive(*below);
    // Lets Start run for the new recorder and drops its events, so the lists below hold only what
    // the steps cause.
    te->Frames(1);
    TakeEvents();

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines hooks;    // what the change itself calls
        Lines updated;  // who runs Update in the frame after it
        bool childActive, belowActive, asleepChildActive;
    };
    // Each step builds on the one before. Child and Below are already awake, so they only get
    // OnEnable when Asleep is activated, while Asleep and its child wake first. Updates follow the
    // order of the hierarchy: Child comes after AsleepChild once moved under Asleep, and last of
    // all, after w, once it is a root. Moving from one active place to another calls no hook.
    const Step steps[] = {
        {"Child moved under the inactive Asleep",
         [&] { child->transform().SetParent(&asleep->transform()); },
         {"child.OnDisable", "below.OnDisable"},
         {"a.Update", "b.Update", "w.Update"},
         false,
         false,
         false},
        {"Asleep activated with Child under it",
         [&] { asleep->SetActive(true); },
         {"asleep.Awake", "asleep.OnEnable", "asleepChild.Awake", "asleepChild.OnEnable",
          "child.OnEnable", "below.OnEnable"},
         {"a.Update", "b.Update", "asleep.Update", "asleepChild.Update", "child.Update",
          "below.Update", "w.Update"},
         true,
         true,
         true},
        {"Asleep's child switched off itself",
         [&] { asleepChild->SetActive(false); },
         {"asleepChild.OnDisable"},
         {"a.Update", "b.Update", "asleep.Update", "child.Update", "below.Update", "w.Update"},
         true,
         true,
         false},
        {"Asleep deactivated",
         [&] { asleep->SetActive(false); },
         {"asleep.OnDisable", "child.OnDisable", "below.OnDisable"},
         {"a.Update", "b.Update", "w.Update"},
         false,
         false,
         false},
        {"Asleep activated: its child stays off",
         [&] { asleep->SetActive(true); },
         {"asleep.OnEnable", "child.OnEnable", "below.OnEnable"},
         {"a.Update", "b.Update", "asleep.Update", "child.Update", "below.Update", "w.Update"},
         true,
         true,
         false},
        {"Child made a root of the scene",
         [&] { child->transform().SetParent(nullptr); },
         {},
         {"a.Update", "b.Update", "asleep.Update", "w.Update", "child.Update", "below.Update"},
         true,
         true,
         false},
        {"First deactivated, Child moved under it",
         [&] {
             // First goes inactive before the move, so a and b are notified by SetActive, then
             // child and below by SetParent.
             first->SetActive(false);
             child->transform().SetParent(&first->transform());
         },
         {"a.OnDisable", "b.OnDisable", "child.OnDisable", "below.OnDisable"},
         {"asleep.Update", "w.Update"},
         false,
         false,
         false},
    };
    for (const Step& step : steps) {
        step.act();
        // Read before the frame runs, so that the hooks called by the change itself stay apart
        // from those of the frame.
        EXPECT_EQ(TakeEvents(), step.hooks) << step.what;
        EXPECT_EQ(child->activeInHierarchy(), step.childActive) << step.what;
        EXPECT_EQ(below->activeInHierarchy(), step.belowActive) << step.what;
        EXPECT_EQ(asleepChild->activeInHierarchy(), step.asleepChildActive) << step.what;
        // Below's recorder is not disabled in any step, so this must follow the object's state
        // alone.
        EXPECT_EQ(belowRecorder->isActiveAndEnabled(), step.belowActive) << step.what;
        te->Frames(1);
        Lines updated;
        for (const std::string& e : TakeEvents())
            if (e.ends_with(".Update")) updated.push_back(e);
        EXPECT_EQ(updated, step.updated) << step.what;
    }
    EXPECT_EQ(te->Log(), Lines{});
}

TEST_F(LifecycleTest, WhatAHookSwitchesOnOrAddsJoinsTheNextPhaseNotTheOneUnderWay) {
    OneFixedStepPerFrame();
    LoadNow("Life");
    Recorder* off = RecorderAt("Off");
    off->SetEnabled(true);
    te->Frames(1);  // off starts
    // After one frame enabled and one disabled, off has had its Start but is switched off. Without
    // that Start it would sit out this frame's LateUpdate as well, like the new component below.
    off->SetEnabled(false);
    te->Frames(1);
    TakeEvents();
    Ref<Recorder> added;
    OnHook() = [&](Recorder& r, std::string_view hook) {
        // The third Update of a falls in the next frame. The exact count also keeps the hook from
        // adding a second component in the frame after that.
        if (r.label != "a" || hook != "Update" || r.updates != 3) return;
        // Off comes after First in the scene: already started, it misses this
        // Update (gathered before) but not this frame's LateUpdate.
        off->SetEnabled(true);
        // A new component wakes at once and starts before its first Update, next frame.
        auto made = std::make_unique<Recorder>();
        // AddComponent wakes the component before it returns, so the label must be set first. The
        // move hands over ownership; afterwards made is empty and only the returned pointer leads
        // to it.
        made->label = "new";
        added = static_cast<Recorder*>(FindByPath("Watcher")->AddComponent(std::move(made)));
    };
    te->Frames(1);
    auto events = TakeEvents();
    EXPECT_EQ(Only(events, "off"), (Lines{"off.OnEnable", "off.LateUpdate", "off.OnGUI"}));
    EXPECT_EQ(Only(events, "new"), (Lines{"new.Awake", "new.OnEnable"}));
    te->Frames(1);
    events = TakeEvents();
    // There is no second off.Start: being disabled and enabled again does not reset it.
    EXPECT_EQ(Only(events, "off"),
              (Lines{"off.FixedUpdate", "off.Update", "off.LateUpdate", "off.OnGUI"}));
    EXPECT_EQ(Only(events, "new"),
              (Lines{"new.Start", "new.FixedUpdate", "new.Update", "new.LateUpdate", "new.OnGUI"}));
    // Disabled in LateUpdate by an earlier component: no OnGUI for it either.
    OnHook() = [&](Recorder& r, std::string_view hook) {
        // First precedes Off in the scene, so off still had its LateUpdate ahead of it and loses
        // it. Switching off works at once, even in the phase under way; switching on waits for the
        // next phase.
        if (r.label == "a" && hook == "LateUpdate") off->SetEnabled(false);
    };
    te->Frames(1);
    EXPECT_EQ(Only(TakeEvents(), "off"), (Lines{"off.FixedUpdate", "off.Update", "off.OnDisable"}));
    EXPECT_EQ(te->Log(), Lines{});
}

TEST_F(LifecycleTest, DestructionHappensAtTheEndOfTheFrame) {
    LoadNow("Life");
    te->Frames(1);
    TakeEvents();
    Ref<GameObject> first = FindByPath("First");
    Ref<Recorder> a = RecorderAt("First", "a");
    Ref<GameObject> child = FindByPath("First/Child");
    bool aliveInLateUpdate = false;
    OnHook() = [&](Recorder& r, std::string_view hook) {
        if (r.label != "w") return;
        // Only marks the object. Its components and its child stay reachable through LateUpdate,
        // and the references turn false once the frame has ended.
        if (hook == "Update") Destroy(first.Get());
        if (hook == "LateUpdate")
            aliveInLateUpdate = first && a && child && first->GetComponent<Recorder>() == a.Get();
    };
    te->Frames(1);
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(first);
    EXPECT_FALSE(a);
    EXPECT_FALSE(child);
    EXPECT_EQ(FindByPath("First"), nullptr);

    auto events = TakeEvents();
    // Gives a position in events, so two results can be compared for order. A missing event gives
    // end(), so the list must not change between the lookups.
    auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e); };
    for (const char* label : {"a", "b", "child"}) {
        std::string l = label;
        ASSERT_NE(at(l + ".OnDestroy"), events.end()) << l;
        // If OnDisable were missing, its position would be end() and this would fail, so the check
        // after it needs no test of its own for that.
        EXPECT_LT(at(l + ".OnDisable"), at(l + ".OnDestroy")) << l;
        EXPECT_GT(at(l + ".OnDisable"), at("w.OnGUI")) << l;
    }
    te->Frames(1);
    EXPECT_EQ(Only(TakeEvents(), "a"), Lines{});
}

// No frame has run yet, so Awake alone decides, not Start. Off awoke but was not enabled, so it
// gets OnDestroy without OnDisable; Asleep and its child did not awake and get nothing. The
// request to destroy the Transform has no effect: it is the one component left.
TEST_F(LifecycleTest, OnDestroyRunsOnlyForComponentsThatAwoke) {
    LoadNow("Life");
    Destroy(FindByPath("Asleep"));
    Destroy(RecorderAt("Off"));
    Destroy(&FindByPath("Off")->transform());  // an object keeps its Transform
    te->Frames(1);
    auto events = TakeEvents();
    EXPECT_EQ(Only(events, "asleep"), Lines{});
    EXPECT_EQ(Only(events, "asleepChild"), Lines{});
    EXPECT_EQ(Only(events, "off"), (Lines{"off.OnDestroy"}));
    GameObject* off = FindByPath("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->components().size(), 1u);
    EXPECT_EQ(off->GetComponent<engine::Transform>(), &off->transform());
}

// LifecycleTest is a plain fixture, so the parameter, the name of the hook that throws, comes in
// through the second base.
class HookFailureTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HookFailureTest, AThrowingHookIsOneLogLineAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    OneFixedStepPerFrame();
    LoadNow("Life");
    // Set after loading, when Awake and OnEnable have already run, so only the hooks of a frame
    // can throw here.
    RecorderAt("First", "a")->throwIn = hook;
    te->Frames(1);

    auto lines = te->LogLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find("EngineTestRecorder on 'First': " + hook + " failed: boom in a"),
              std::string::npos)
        << lines[0].text;
    auto events = TakeEvents();
    // The failing hook is in the list too, as it is noted before it throws. The failure neither
    // disables a nor keeps it from its later hooks, and b, on the same object, misses nothing.
    EXPECT_EQ(Only(events, "a"),
              (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    EXPECT_EQ(Only(events, "b"),
              (Lines{"b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnGUI"}));
    te->Frames(1);
    // The first frame's line was taken above, so this counts the second frame alone. A Start that
    // threw counts as done and is not tried again; the other hooks throw once more.
    EXPECT_EQ(te->Log().size(), hook == "Start" ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookFailureTest,
                         ::testing::Values("Start", "FixedUpdate", "Update", "LateUpdate",
                                           "OnGUI"));

TEST(RefTest, TestsFalseOnceItsObjectIsDestroyedAndThenEqualsNull) {
    testing_support::TestEngine te(testing_support::TestEngine::Fixture("engine-life"));
    // Made by hand in no loaded scene. Destroy below takes care of deleting it, so the test must
    // not.
    auto* root = new GameObject("Loose");
    Ref<GameObject> object(root);
    Ref<engine::Transform> transform(&root->transform());
    // A reference to a derived type converts to one of its base, and the copy must go false with
    // the object as well.
    Ref<engine::Component> asComponent = transform;
    Ref<GameObject> empty;

    EXPECT_TRUE(object);
    EXPECT_EQ(object, root);
    EXPECT_FALSE(object == nullptr);
    EXPECT_EQ(asComponent.Get(), &root->transform());
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_EQ(empty, Ref<GameObject>(nullptr));

    Destroy(root);
    EXPECT_TRUE(object) << "still there until the end of the frame";
    te.Frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_TRUE(object == nullptr);
    // A reference whose object is gone equals one that was empty from the start, whatever it once
    // pointed to.
    EXPECT_EQ(object, empty);
}

}  // namespace
}  // namespace engine_tests

// Timed routines and delayed calls: when they resume or fire on the fixed
// clock (1/60 s a frame), and that they end with their owner.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::Destroy;
using engine::Routine;

// Runs small coroutines and delayed calls on a recorder object in a loaded scene, advances the
// engine a set number of frames, and compares the frame numbers they noted with those expected.
// The coroutines report through references to the test's own locals, so a routine has to end
// before the locals it writes to go away. Waits are given in seconds and checked in frames, at
// sixty to the second, with the time scale changed where scaled and real time should differ. The
// fixture brings the engine to frame 3 before a test body starts.
int Frame() {
    return engine::Time().frameCount;
}

/// Sets a flag when the routine's frame is freed, finished or stopped.
struct FreedFlag {
    bool* freed;
    ~FreedFlag() { *freed = true; }
};

// Notes the frame at each of its three steps. Only the reference is stored in the coroutine, so
// the vector must outlive it.
Routine StepThroughFrames(std::vector<int>& frames) {
    frames.push_back(Frame());
    co_await engine::NextFrame{};
    frames.push_back(Frame());
    co_await engine::NextFrame{};
    frames.push_back(Frame());
}

// Has no end of its own, so freed can turn true only when the suspended coroutine is destroyed
// from outside. steps counts the first run as well as each resumption.
Routine Forever(int& steps, bool& freed) {
    FreedFlag flag{&freed};
    for (;;) {
        ++steps;
        co_await engine::NextFrame{};
    }
}

enum class WaitKind { Scaled, Realtime };

Routine WaitOnce(WaitKind kind, float seconds, int& resumedAt) {
    if (kind == WaitKind::Scaled)
        co_await engine::WaitSeconds{seconds};
    else
        co_await engine::WaitSecondsRealtime{seconds};
    resumedAt = Frame();
}

// Takes the condition by value, so it lives in the coroutine's own frame for as long as the wait
// lasts.
Routine WaitUntil(engine::Until until, int& resumedAt) {
    co_await until;
    resumedAt = Frame();
}

/// Throws `thrown` (a std::exception's text, or a plain int when empty) one frame in.
Routine ThrowAfterAFrame(std::string thrown, bool& freed) {
    // The exception unwinds the body and destroys this flag, so freed is set for a failing routine
    // as well.
    FreedFlag flag{&freed};
    co_await engine::NextFrame{};
    if (thrown.empty()) throw 7;
    throw std::runtime_error(thrown);
}

class RoutineTest : public EngineTest {
  protected:
    // A fatal assertion here keeps the test body from running, so the tests may use host without
    // checking it again.
    void SetUp() override {
        Boot("engine-life");
        LoadNow("Single");
        te->Frames(3);
        // Drops the events recorded while the scene started, so that later searches see only what
        // the test caused.
        TakeEvents();
        host = RecorderAt("A");
        ASSERT_NE(host, nullptr);
    }
    Recorder* host = nullptr;
};

// StartCoroutine runs the body up to its first co_await before returning, hence frame 3 is noted
// at once. Two resumptions follow in frames 4 and 5, after which the finished routine is removed
// from the count.
TEST_F(RoutineTest, TheFirstStepRunsAtOnceAndEachNextFrameWaitsOneFrame) {
    std::vector<int> frames;
    host->StartCoroutine(StepThroughFrames(frames));
    EXPECT_EQ(frames, (std::vector<int>{3}));
    EXPECT_EQ(E().routines.Count(), 1u);
    te->Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{3, 4}));
    te->Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(E().routines.Count(), 0u);
}

// The recorder reaches its fifth update in frame 5 and the first step is noted there. The routine
// must not be resumed again in that same frame, which would give 5, 5, 6.
TEST_F(RoutineTest, ARoutineStartedInUpdateResumesInTheNextFrame) {
    std::vector<int> frames;
    OnHook() = [&](Recorder& r, std::string_view hook) {
        if (hook == "Update" && r.updates == 5) r.StartCoroutine(StepThroughFrames(frames));
    };
    te->Frames(4);
    EXPECT_EQ(frames, (std::vector<int>{5, 6, 7}));
}

struct WaitCase {
    const char* name;
    WaitKind kind;
    float seconds;
    float timeScale;
    int framesToResume;  ///< 0: not within 120 frames
};

// RoutineTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Frames to resume are seconds times 60, divided by the time scale for scaled waits: 0.5 s at
// double speed takes 15. Real time ignores the scale. A wait of zero still takes one frame, and a
// scaled wait at scale 0 stays pending.
TEST_P(WaitTest, ResumesOnTheFirstFrameThatReachesTheTime) {
    const WaitCase c = GetParam();
    E().time.timeScale = c.timeScale;
    int resumedAt = -1;
    const int started = Frame();
    host->StartCoroutine(WaitOnce(c.kind, c.seconds, resumedAt));
    te->Frames(120);
    if (c.framesToResume == 0) {
        EXPECT_EQ(resumedAt, -1);
        EXPECT_EQ(E().routines.Count(), 1u);
    } else {
        EXPECT_EQ(resumedAt, started + c.framesToResume);
        EXPECT_EQ(E().routines.Count(), 0u);
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"Scaled", WaitKind::Scaled, 0.1f, 1.0f, 6},
                      WaitCase{"ScaledZero", WaitKind::Scaled, 0.0f, 1.0f, 1},
                      WaitCase{"ScaledHalfSpeed", WaitKind::Scaled, 0.1f, 0.5f, 12},
                      WaitCase{"ScaledDoubleSpeed", WaitKind::Scaled, 0.5f, 2.0f, 15},
                      WaitCase{"ScaledPaused", WaitKind::Scaled, 0.1f, 0.0f, 0},
                      WaitCase{"Realtime", WaitKind::Realtime, 0.5f, 1.0f, 30},
                      WaitCase{"RealtimePaused", WaitKind::Realtime, 0.1f, 0.0f, 6},
                      WaitCase{"RealtimeDoubleSpeed", WaitKind::Realtime, 0.1f, 2.0f, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Time already waited is kept over the pause. Three frames of the six that 0.1 s needs pass before
// it and the other three after it; the 50 paused frames add nothing.
TEST_F(RoutineTest, AScaledWaitStandsStillWhilePausedAndGoesOnAfterwards) {
    int resumedAt = -1;
    host->StartCoroutine(WaitOnce(WaitKind::Scaled, 0.1f, resumedAt));
    te->Frames(3);
    E().time.timeScale = 0.0f;
    te->Frames(50);
    EXPECT_EQ(resumedAt, -1);
    E().time.timeScale = 1.0f;
    const int resumed = Frame();
    te->Frames(3);
    EXPECT_EQ(resumedAt, resumed + 3);
}

// The condition is tested once at the start and once in each of four frames, giving 5. The routine
// goes on in the same frame in which the test first succeeds.
TEST_F(RoutineTest, UntilChecksItsConditionOncePerFrame) {
    bool ready = false;
    int checks = 0;
    int resumedAt = -1;
    host->StartCoroutine(WaitUntil(engine::Until([&] {
                                       ++checks;
                                       return ready;
                                   }),
                                   resumedAt));
    EXPECT_EQ(checks, 1) << "checked once when started";
    te->Frames(4);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_EQ(checks, 5);
    ready = true;
    te->Frames(1);
    EXPECT_EQ(resumedAt, Frame());

    // A condition that already holds does not wait at all.
    int atOnce = -1;
    host->StartCoroutine(WaitUntil(engine::Until([] { return true; }), atOnce));
    EXPECT_EQ(atOnce, Frame());
}

// Until also accepts a shared pointer to an object with an isDone member. Job is declared inside
// the test, so no common base class is needed.
TEST_F(RoutineTest, UntilWaitsForAnOperationToBeDone) {
    struct Job {
        bool isDone = false;
    };
    auto job = std::make_shared<Job>();
    int resumedAt = -1;
    host->StartCoroutine(WaitUntil(engine::Until(job), resumedAt));
    te->Frames(3);
    EXPECT_EQ(resumedAt, -1);
    job->isDone = true;
    te->Frames(1);
    EXPECT_EQ(resumedAt, Frame());
}

struct StopCase {
    const char* name;
    std::function<void(Recorder&)> stop;
    int framesAfterStop;  ///< frames in which the routine still steps after `stop`
    bool ownerSurvives;
};

class StopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// The routine has made four steps before the stop: one on starting and one in each of three
// frames. The three frames afterwards would show whether it goes on.
TEST_P(StopTest, ARoutineEndsWithItsOwner) {
    const StopCase& c = GetParam();
    int steps = 0;
    bool freed = false;
    host->StartCoroutine(Forever(steps, freed));
    te->Frames(3);
    ASSERT_EQ(steps, 4);
    c.stop(*host);
    te->Frames(3);
    EXPECT_EQ(steps, 4 + c.framesAfterStop);
    EXPECT_TRUE(freed);
    EXPECT_EQ(E().routines.Count(), 0u);
    // Where the owner was destroyed, host no longer points at a live object, so only the surviving
    // cases may touch it again.
    if (c.ownerSurvives) {
        // Coming back does not bring the routine back.
        host->gameObject().SetActive(true);
        te->Frames(2);
        EXPECT_EQ(steps, 4 + c.framesAfterStop);
        EXPECT_GT(host->updates, 3);
    }
    E().routines.Clear();  // nothing may outlive `steps` and `freed`
}

// Deactivating the object or stopping its routines takes effect at once, so those cases allow no
// further step.
INSTANTIATE_TEST_SUITE_P(
    Owners, StopTest,
    ::testing::Values(
        // Destruction waits for the end of the frame, so the routine steps once more.
        StopCase{"OwnerDestroyed", [](Recorder& r) { Destroy(&r); }, 1, false},
        StopCase{"ObjectDestroyed", [](Recorder& r) { Destroy(&r.gameObject()); }, 1, false},
        StopCase{"ObjectDeactivated", [](Recorder& r) { r.gameObject().SetActive(false); }, 0,
                 true},
        StopCase{"Stopped", [](Recorder& r) { r.StopAllCoroutines(); }, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A routine started on an inactive object is not kept. FreedFlag is built inside the body, so
// freed can be true only if the body got that far; the test shows that the routine is gone, not
// that none of its code ran.
TEST_F(RoutineTest, ARoutineOnAnInactiveObjectDoesNotStart) {
    host->gameObject().SetActive(false);
    int steps = 0;
    bool freed = false;
    host->StartCoroutine(Forever(steps, freed));
    EXPECT_TRUE(freed);
    EXPECT_EQ(E().routines.Count(), 0u);
    E().routines.Clear();
}

// Delayed calls ---------------------------------------------------------------

/// The frame (counted from now) in which `event` was first recorded, or 0.
int FramesUntilEvent(testing_support::TestEngine& te, const std::string& event, int limit) {
    for (int i = 1; i <= limit; ++i) {
        te.Frames(1);
        // Empties the list each frame, so a match belongs to the frame just run. Other events
        // recorded meanwhile are discarded too.
        Lines events = std::exchange(Events(), {});
        if (std::find(events.begin(), events.end(), event) != events.end()) return i;
    }
    return 0;
}

struct InvokeCase {
    const char* name;
    float delay;
    float timeScale;
    int framesToFire;  ///< 0: not within 120 frames
};

class InvokeTest : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

// The delay follows the scaled clock: 0.5 s takes 30 frames at full speed and 60 at half. A call
// with no delay still waits for the next frame. A paused call stays in the count, while one that
// fired is removed.
TEST_P(InvokeTest, ADelayedCallFiresAfterItsDelayOfScaledTime) {
    const InvokeCase c = GetParam();
    E().time.timeScale = c.timeScale;
    host->Invoke("Ping", c.delay);
    EXPECT_EQ(FramesUntilEvent(*te, "a.Ping", 120), c.framesToFire);
    EXPECT_EQ(E().delayedCalls.Count(), c.framesToFire ? 0u : 1u);
    EXPECT_EQ(te->Log(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeTest,
                         ::testing::Values(InvokeCase{"Immediate", 0.0f, 1.0f, 1},
                                           InvokeCase{"HalfSecond", 0.5f, 1.0f, 30},
                                           InvokeCase{"HalfSpeed", 0.5f, 0.5f, 60},
                                           InvokeCase{"Paused", 0.1f, 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unhindered, the calls would fire after 6 and 12 frames, so a search over 20 frames would find
// them. The destroyed owner's call must also leave the count, not merely stay silent.
TEST_F(RoutineTest, ADelayedCallDoesNotFireForADestroyedOwnerOrAfterCancel) {
    host->Invoke("Ping", 0.1f);
    Destroy(&host->gameObject());
    EXPECT_EQ(FramesUntilEvent(*te, "a.Ping", 20), 0);
    EXPECT_EQ(E().delayedCalls.Count(), 0u);

    // The first part destroyed the object, so the scene is loaded again and a new recorder looked
    // up; host must not be used from here on.
    LoadNow("Single");
    Recorder* again = RecorderAt("A");
    again->Invoke("Ping", 0.1f);
    again->Invoke("Ping", 0.2f);
    again->CancelInvoke();
    EXPECT_EQ(FramesUntilEvent(*te, "a.Ping", 20), 0);
}

// The failing routine throws in the first frame. The other makes one step on starting and one in
// each of two frames, so its count of 3 shows that the exception stopped neither it nor the frame.
TEST_F(RoutineTest, AThrowingRoutineEndsWithOneErrorLineAndTheFrameGoesOn) {
    struct Case {
        std::string thrown;
        std::string said;
    };
    for (const Case& c : {Case{"snag in the wire", "routine failed: snag in the wire"},
                          Case{"", "routine failed: unknown error"}}) {
        bool freed = false;
        int steps = 0;
        bool foreverFreed = false;
        host->StartCoroutine(ThrowAfterAFrame(c.thrown, freed));
        host->StartCoroutine(Forever(steps, foreverFreed));
        te->Frames(2);
        // Each round expects exactly one line, so reading the log must also clear it.
        std::vector<engine::LogLine> lines = te->LogLines();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_EQ(lines[0].text, "EngineTestRecorder on 'A': " + c.said);
        EXPECT_TRUE(freed) << "the failed routine is gone";
        EXPECT_EQ(steps, 3) << "the other routine carries on";
        // Ends the endless routine while the locals it refers to, steps and foreverFreed, still
        // exist.
        host->StopAllCoroutines();
    }
}

// The name is looked up when the call comes due and the failure is logged, not thrown. Two further
// frames without a line show that the call is not tried again.
TEST_F(RoutineTest, ADelayedCallToAnUnknownOperationLogsOneLine) {
    host->Invoke("Vanish", 0.0f);
    te->Frames(2);
    Lines lines = te->Log();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // Checks only that the line names the type, the object and the operation, which leaves its
    // wording free.
    for (const char* part : {"EngineTestRecorder", "'A'", "Vanish"})
        EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
    te->Frames(2);
    EXPECT_EQ(te->Log(), Lines{});
}

// A component whose type was never registered: core names it only "Component".
class Unlisted : public engine::Component {};

// TypeName falls back to "Component" for an unregistered type, so a message with that name alone
// would not help much. The line must therefore also give the object and the reason.
TEST_F(RoutineTest, ADelayedCallOnAnUnregisteredTypeSaysSoInOneLine) {
    Unlisted* unlisted = host->gameObject().AddComponent<Unlisted>();
    EXPECT_EQ(unlisted->TypeName(), "Component");
    unlisted->Invoke("Ping", 0.0f);
    te->Frames(2);
    Lines lines = te->Log();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    for (const char* part : {"Invoke: Component on 'A'", "unregistered component type"})
        EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine_tests

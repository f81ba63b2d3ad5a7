// Frame time on the fixed clock (1/60 s a frame): scaled and unscaled time,
// and the fixed steps of 0.02 s they hold.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

// Counts exact matches, so "a.Update" does not also count "a.FixedUpdate".
int CountOf(const Lines& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

struct StepCase {
    int frames;
    float timeScale;
    int fixedSteps;
};

class TimeTest : public EngineTest {};

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, FixedUpdateRunsOncePerWholeStepOfScaledTime) {
    const StepCase c = GetParam();
    Boot("engine-life");
    LoadNow("Single");
    // The expected step counts below are worked out from this value, so the test stops here if it
    // differs.
    ASSERT_FLOAT_EQ(E().time.fixedDeltaTime, 0.02f);
    E().time.timeScale = c.timeScale;
    te->Frames(c.frames);

    Lines events = TakeEvents();
    EXPECT_EQ(CountOf(events, "a.FixedUpdate"), c.fixedSteps);
    EXPECT_EQ(CountOf(events, "a.Update"), c.frames);
    const engine::TimeState& t = E().time;
    EXPECT_EQ(t.frameCount, c.frames);
    EXPECT_NEAR(t.unscaledTime, c.frames / 60.0, 1e-5);
    EXPECT_NEAR(t.time, c.frames / 60.0 * c.timeScale, 1e-5);
    // Fixed time moves in whole steps and may lag behind scaled time: after 7 frames it is 0.10
    // while `time` is about 0.1167.
    EXPECT_NEAR(t.fixedTime, c.fixedSteps * 0.02, 1e-5);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(t.deltaTime, c.timeScale / 60.0f);
    EXPECT_FALSE(t.inFixedStep);
}

// Expected steps are the whole 0.02 s steps in frames / 60 * timeScale. One frame holds 0.0167 s,
// so none; two hold 0.0333 s, so one; 60 at half speed hold 0.5 s, so 25. Six frames land right on
// 0.1 s, where rounding must not lose the fifth step.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{1, 1.0f, 0}, StepCase{2, 1.0f, 1},
                                           StepCase{3, 1.0f, 2}, StepCase{6, 1.0f, 5},
                                           StepCase{7, 1.0f, 5}, StepCase{60, 1.0f, 50},
                                           StepCase{600, 1.0f, 500}, StepCase{60, 0.5f, 25},
                                           StepCase{60, 2.0f, 100}, StepCase{60, 0.0f, 0}));

TEST_F(TimeTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    Boot("engine-life");
    LoadNow("Single");
    std::vector<float> seen;
    // The sign records where the hook ran: negative inside a fixed step, positive in a normal
    // frame. The values' order then gives the order of the calls.
    OnHook() = [&](Recorder&, std::string_view hook) {
        if (hook == "FixedUpdate" || hook == "Update")
            seen.push_back(engine::Time().inFixedStep ? -engine::Time().deltaTime
                                                      : engine::Time().deltaTime);
    };
    te->Frames(2);
    // Frame 1: Update only; frame 2: one fixed step, then Update.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(seen[1], -0.02f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f / 60.0f);
}

TEST_F(TimeTest, TimeScaleZeroStopsScaledTimeAndFixedStepsButNotUnscaledTime) {
    Boot("engine-life");
    LoadNow("Single");
    te->Frames(30);
    // Drops the events of the first 30 frames, so that `paused` holds those of the pause alone.
    TakeEvents();
    const double time = E().time.time;
    const double fixedTime = E().time.fixedTime;
    const double unscaled = E().time.unscaledTime;

    E().time.timeScale = 0.0f;
    te->Frames(30);
    Lines paused = TakeEvents();
    // Exact comparison is right here: a scale of zero adds nothing, so no rounding can creep in.
    EXPECT_EQ(E().time.time, time);
    EXPECT_EQ(E().time.fixedTime, fixedTime);
    EXPECT_EQ(E().time.deltaTime, 0.0f);
    EXPECT_NEAR(E().time.unscaledTime, unscaled + 0.5, 1e-5);
    EXPECT_EQ(CountOf(paused, "a.FixedUpdate"), 0);
    EXPECT_EQ(CountOf(paused, "a.Update"), 30) << "a paused game still runs its frames";

    E().time.timeScale = 1.0f;
    te->Frames(30);
    EXPECT_NEAR(E().time.time, time + 0.5, 1e-5);
    // 0.5 s at full speed gives 25 steps. The frames before the pause also ended on a whole step,
    // so no remainder adds to this count.
    EXPECT_EQ(CountOf(TakeEvents(), "a.FixedUpdate"), 25);
}

}  // namespace
}  // namespace engine_tests

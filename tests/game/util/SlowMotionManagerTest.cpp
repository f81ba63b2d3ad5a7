// The slow-motion moment: a short delay in game time, a drop to 5 %, a brief
// hold, then a climb back to normal speed with the physics step following.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/util/SlowMotionManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::SlowMotionManager;
using game_tests::AddManager;
using testing_support::TestEngine;

struct Sample {
    float timeScale;
    float fixedDeltaTime;
    double time;  // scaled game time at the end of the frame
};

// Waits end within this much of their time (frame times add up in floating point).
constexpr double kSlack = 1e-5;

// Runs `frames` frames and notes the time settings after each.
std::vector<Sample> Record(TestEngine& game, int frames) {
    std::vector<Sample> samples;
    for (int i = 0; i < frames; ++i) {
        game.Frames(1);
        const engine::TimeState& t = engine::Time();
        samples.push_back({t.timeScale, t.fixedDeltaTime, t.time});
    }
    return samples;
}

class SlowMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game->Start());
        manager = AddManager<SlowMotionManager>("SlowMotion");
        game.Log();
    }

    TestEngine game{TestEngine::Fixture("game-core-bare")};
    SlowMotionManager* manager = nullptr;
};

TEST_F(SlowMotionTest, DropsAfterTheDelayThenClimbsBackToNormal) {
    struct Case {
        float startScale;
        float duration;
        int climbFrames;  // about (1 - 0.05) * duration * 60
    };
    for (const Case& c : {Case{1.0f, 1.0f, 57}, Case{0.5f, 1.0f, 57}, Case{1.0f, 2.0f, 114}}) {
        SCOPED_TRACE(testing::Message()
                     << "start scale " << c.startScale << ", duration " << c.duration);
        engine::TimeState& time = engine::Time();
        time.timeScale = c.startScale;
        time.fixedDeltaTime = 0.02f;
        const float step = time.fixedDeltaTime;
        const double start = time.time;
        manager->StartSlowMotion(c.duration);
        std::vector<Sample> s = Record(game, 300);

        // The delay: 0.15 s of scaled time at the starting scale.
        size_t drop = 0;
        while (drop < s.size() && s[drop].timeScale == c.startScale)
            ++drop;
        ASSERT_LT(drop, s.size());
        ASSERT_GT(drop, 0u);
        EXPECT_GE(s[drop].time - start, 0.15 - kSlack);
        EXPECT_LT(s[drop - 1].time - start, 0.15 - kSlack)
            << "no later than the first frame past the delay";
        for (size_t i = 0; i < drop; ++i)
            EXPECT_EQ(s[i].fixedDeltaTime, step);

        // The drop and the hold of 0.001 s of scaled time.
        EXPECT_EQ(s[drop].timeScale, 0.05f);
        size_t climb = drop;
        while (climb < s.size() && s[climb].timeScale == 0.05f)
            ++climb;
        ASSERT_LT(climb, s.size());
        EXPECT_GE(s[climb].time - s[drop].time, 0.001 - kSlack);
        EXPECT_LT(s[climb - 1].time - s[drop].time, 0.001 - kSlack);
        for (size_t i = drop; i < climb; ++i)
            EXPECT_EQ(s[i].fixedDeltaTime, step);

        // The climb: one step of unscaled time over the duration per frame.
        const float increment = (1.0f / 60.0f) / c.duration;
        size_t end = climb;
        float previous = 0.05f;
        while (end < s.size() && previous <= 1.0f) {
            EXPECT_NEAR(s[end].timeScale, previous + increment, 1e-6f);
            EXPECT_FLOAT_EQ(s[end].fixedDeltaTime, s[end].timeScale * 0.02f);
            previous = s[end].timeScale;
            ++end;
        }
        ASSERT_LT(end, s.size());
        EXPECT_GT(previous, 1.0f);
        EXPECT_NEAR(static_cast<int>(end - climb), c.climbFrames, 1);

        // Then normal speed, with the last physics step of the climb kept.
        const float lastStep = s[end - 1].fixedDeltaTime;
        EXPECT_GT(lastStep, 0.02f);
        EXPECT_LT(lastStep, 0.02f + 2 * increment * 0.02f);
        for (size_t i = end; i < s.size(); ++i) {
            EXPECT_EQ(s[i].timeScale, 1.0f);
            EXPECT_EQ(s[i].fixedDeltaTime, lastStep);
        }
        EXPECT_EQ(game->routines.Count(), 0u) << "the routine is over";
    }
}

TEST_F(SlowMotionTest, PausedGameDoesNotRunTheDelay) {
    engine::Time().timeScale = 0.0f;
    manager->StartSlowMotion(1.0f);
    for (const Sample& s : Record(game, 120)) {
        EXPECT_EQ(s.timeScale, 0.0f);
        EXPECT_EQ(s.fixedDeltaTime, 0.02f);
    }

    engine::Time().timeScale = 1.0f;
    const double resumed = engine::Time().time;
    std::vector<Sample> s = Record(game, 20);
    size_t drop = 0;
    while (drop < s.size() && s[drop].timeScale == 1.0f)
        ++drop;
    ASSERT_LT(drop, s.size()) << "the delay runs once the game goes on";
    EXPECT_EQ(s[drop].timeScale, 0.05f);
    EXPECT_GE(s[drop].time - resumed, 0.15 - kSlack);
    EXPECT_LT(s[drop - 1].time - resumed, 0.15 - kSlack);
}

TEST_F(SlowMotionTest, NonPositiveDurationStartsNothing) {
    for (float duration : {0.0f, -0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        manager->StartSlowMotion(duration);
        EXPECT_EQ(game.Log().size(), 1u);
        EXPECT_EQ(game->routines.Count(), 0u);
        for (const Sample& s : Record(game, 30)) {
            EXPECT_EQ(s.timeScale, 1.0f);
            EXPECT_EQ(s.fixedDeltaTime, 0.02f);
        }
    }
}

}  // namespace

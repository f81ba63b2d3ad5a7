// Node tweens over time: the out-quad curve and its exact end, one completion,
// chains started from completions, overlapping pulses, paused time, zero
// durations, destroyed nodes and killed tweens. The engine's clock is fixed at
// 1/60 s, so 0.1 s is six frames.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Transform;
using engine::TweenSystem;
namespace Tween = engine::Tween;
using Lines = std::vector<std::string>;

// Allowed rounding for values in mid-tween. End values are compared with EXPECT_EQ instead,
// because a tween must land exactly on its target.
constexpr float kEps = 1e-5f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], kEps) << what << " [" << i << "]";
}

// Gives each test a running engine and one node to tween. The tests start tweens, step whole
// frames and compare the node's values, the completions and the number of tweens left. Members are
// built in the order they are declared and destroyed in reverse: the engine has to exist before
// the button and outlast it, and node refers into the button.
class TweenTimingTest : public ::testing::Test {
  protected:
    testing_support::TestEngine te{testing_support::TestEngine::Fixture("engine-life")};
    GameObject button{"Button"};
    Transform& node = button.transform();

    TweenSystem& tweens() { return *te->GetSubsystem<TweenSystem>(); }

    /// One completion of a pulse stage: which, when, and the scale it left.
    struct Completion {
        std::string pulse;
        int stage;
        int frame;
        // A copy taken at the completion, since the next stage goes on changing the node's scale.
        glm::vec3 scale;
    };

    /// The game's interact pulse: three stages of 0.1 s, each started from the
    /// completion of the one before.
    void Pulse(const std::string& name, std::vector<Completion>& log) {
        // The name is captured by value because the completions run frames after Pulse has
        // returned. The log is captured by reference, so the caller's vector must live until the
        // third stage has ended.
        auto done = [this, name, &log](int stage) {
            log.push_back({name, stage, te->time.frameCount, node.localScale});
        };
        // Each completion logs first and starts the next stage afterwards, so the logged scale is
        // what the finished stage left.
        Tween::ScaleTo(node, {1.2f, 1.2f, 0.0f}, 0.1f, [this, done] {
            done(1);
            Tween::ScaleTo(node, {0.8f, 0.8f, 0.1f}, 0.1f, [this, done] {
                done(2);
                Tween::ScaleTo(node, glm::vec3(1.0f), 0.1f, [done] { done(3); });
            });
        });
    }
};

TEST_F(TweenTimingTest, ScaleFollowsTheOutQuadCurveAndEndsExactlyOnItsTargetOnce) {
    // The three components move by different amounts and not all in the same direction, so
    // mixed-up components would be noticed.
    const glm::vec3 from{1.0f, 1.0f, 1.0f}, target{1.6f, 0.4f, 2.0f};
    node.localScale = from;
    int completions = 0;
    Tween::ScaleTo(node, target, 0.1f, [&] { ++completions; });

    for (int frame = 1; frame <= 5; ++frame) {
        te.Frames(1);
        // In frame 1, p is 1/6 and the curve gives 1 - 25/36 = 11/36, so x is about 1 + 0.6 *
        // 0.306 = 1.183.
        const float p = frame / 6.0f;
        ExpectNear(node.localScale, from + (target - from) * (1.0f - (1.0f - p) * (1.0f - p)),
                   "frame " + std::to_string(frame));
        EXPECT_EQ(completions, 0) << "frame " << frame;
        // The division is sound because no component of target - from is zero: they are 0.6, -0.6
        // and 1.
        if (frame == 3)  // half the time, three quarters of the way
            ExpectNear((node.localScale - from) / (target - from), glm::vec3(0.75f), "midpoint");
    }
    te.Frames(1);
    EXPECT_EQ(node.localScale, target);
    EXPECT_EQ(completions, 1);
    // Long after the end nothing writes or completes again, and the count of zero shows that the
    // finished tween was removed.
    te.Frames(20);
    EXPECT_EQ(node.localScale, target);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTimingTest, ZeroOrNegativeDurationCompletesAtTheNextUpdate) {
    // NaN needs its own case because all ordered comparisons with it are false, so a plain test
    // for zero or less would let it through.
    for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        node.localScale = glm::vec3(1.0f);
        int completions = 0;
        Tween::ScaleTo(node, {2.0f, 3.0f, 4.0f}, seconds, [&] { ++completions; });
        // Starting a tween writes nothing; even one without duration waits for the next update.
        EXPECT_EQ(node.localScale, glm::vec3(1.0f)) << seconds << " s: not before the update";
        te.Frames(1);
        EXPECT_EQ(node.localScale, glm::vec3(2.0f, 3.0f, 4.0f)) << seconds << " s";
        EXPECT_EQ(completions, 1) << seconds << " s";
        te.Frames(2);
        EXPECT_EQ(completions, 1) << seconds << " s";
    }
}

TEST_F(TweenTimingTest, AChainStartedFromCompletionsEndsExactlyAtRestAfterItsThreeStages) {
    std::vector<Completion> log;
    // Frames are counted from here, so frames that ran during setup do not matter.
    const int start = te->time.frameCount;
    Pulse("pulse", log);
    te.Frames(30);

    ASSERT_EQ(log.size(), 3u);
    const glm::vec3 stages[] = {{1.2f, 1.2f, 0.0f}, {0.8f, 0.8f, 0.1f}, glm::vec3(1.0f)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].stage, i + 1);
        // Completions are due 6, 12 and 18 frames after the start. A stage begun in a completion
        // takes its first step in the following frame, so no frame is lost or counted twice
        // between stages.
        EXPECT_EQ(log[i].frame - start, 6 * (i + 1)) << "stage " << i + 1;
        EXPECT_EQ(log[i].scale, stages[i]) << "stage " << i + 1;
    }
    EXPECT_NEAR((log.back().frame - start) * te->time.deltaTime, 0.3f, 1e-5f);
    EXPECT_EQ(node.localScale, glm::vec3(1.0f));
}

TEST_F(TweenTimingTest, TwoOverlappingPulsesBothCompleteInTheirOrderAndEndAtRest) {
    std::vector<Completion> log;
    Pulse("first", log);
    // The second pulse runs three frames behind: the first completes at 6, 12 and 18, the second
    // at 9, 15 and 21, which gives the interleaved order below.
    te.Frames(3);  // the second press comes while the first is still growing
    Pulse("second", log);
    te.Frames(30);
    Lines order;
    for (const Completion& c : log)
        order.push_back(c.pulse + ":" + std::to_string(c.stage));
    EXPECT_EQ(order, (Lines{"first:1", "second:1", "first:2", "second:2", "first:3", "second:3"}));
    // The second pulse's last stage is the final one to write, and it also ends at 1.
    EXPECT_EQ(node.localScale, glm::vec3(1.0f));
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTimingTest, OnTheSamePropertyTheLaterTweenWritesLastUntilItEnds) {
    node.localScale = glm::vec3(1.0f);
    Tween::ScaleTo(node, glm::vec3(2.0f), 0.1f);                     // out-quad over six frames
    Tween::ScaleTo(node, glm::vec3(3.0f), 0.05f, {}, Ease::Linear);  // linear over three
    for (int frame = 1; frame <= 2; ++frame) {
        te.Frames(1);
        // In frame 1 the later tween gives 1 + 2/3 = 1.667 and the earlier one about 1.306. The
        // scale shows 1.667, so the later one wrote after it.
        ExpectNear(node.localScale, glm::vec3(1.0f + 2.0f * frame / 3.0f),
                   "the later tween shows, frame " + std::to_string(frame));
    }
    te.Frames(1);
    EXPECT_EQ(node.localScale, glm::vec3(3.0f));
    te.Frames(1);
    // In the fourth frame the earlier tween is at 1 - 1/9 = 8/9, so the scale drops from 3 to
    // about 1.889. It ran on underneath and neither restarts nor blends.
    const float p = 4.0f / 6.0f;
    ExpectNear(node.localScale, glm::vec3(1.0f + (1.0f - (1.0f - p) * (1.0f - p))),
               "the earlier tween takes over on its own curve");
    te.Frames(2);
    EXPECT_EQ(node.localScale, glm::vec3(2.0f));
}

TEST_F(TweenTimingTest, PausedTimeHoldsATweenAndItGoesOnWhenTimeRunsAgain) {
    node.localScale = glm::vec3(1.0f);
    int completions = 0;
    Tween::ScaleTo(node, glm::vec3(2.0f), 0.1f, [&] { ++completions; });
    // Two of six frames bring the scale to 1 + 5/9, about 1.556, well away from both ends.
    te.Frames(2);
    const glm::vec3 held = node.localScale;
    EXPECT_GT(held.x, 1.0f);
    te->time.timeScale = 0.0f;
    // Ten times the tween's length, so time that leaked through the pause would finish it.
    te.Frames(60);
    EXPECT_EQ(node.localScale, held);
    EXPECT_EQ(completions, 0);
    te->time.timeScale = 1.0f;
    // 2 + 3 = 5 frames of running time, one short of the end; the sixth completes it.
    te.Frames(3);
    EXPECT_LT(node.localScale.x, 2.0f);
    EXPECT_EQ(completions, 0);
    te.Frames(1);
    EXPECT_EQ(node.localScale, glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, DestroyingTheNodeEndsItsTweensQuietly) {
    // Allocated with new because engine::Destroy is to end its life; the other tests' objects live
    // on the stack and end with their scope.
    auto* doomed = new GameObject("Doomed");
    int completions = 0;
    engine::TweenHandle scale =
        Tween::ScaleTo(doomed->transform(), glm::vec3(2.0f), 0.1f, [&] { ++completions; });
    // Ends in the first frame and shows that completions on this node do work, so the count
    // staying at 1 later is due to the destruction.
    Tween::MoveLocalZ(doomed->transform(), 5.0f, 0.0f, [&] { ++completions; });
    te.Frames(1);
    EXPECT_EQ(completions, 1) << "the zero-length move ended before the destruction";
    engine::Destroy(doomed);
    // The scale tween had five frames left, so its completion would have come within these ten.
    te.Frames(10);
    EXPECT_EQ(completions, 1);
    // The handle can still be asked after its node has gone; it just reports inactive.
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(tweens().Count(), 0u);
    EXPECT_TRUE(te.Log().empty());
}

TEST_F(TweenTimingTest, KillStopsOneTweenAndKillAllEveryTweenOfOneNode) {
    GameObject other("Other");
    int completions = 0;
    auto count = [&] { ++completions; };
    // All four tweens share one counter, which lets the final count show how many completed.
    engine::TweenHandle killed = Tween::ScaleTo(node, glm::vec3(2.0f), 0.1f, count);
    Tween::MoveLocalZ(other.transform(), 4.0f, 0.1f, count);
    Tween::ScaleTo(other.transform(), glm::vec3(3.0f), 0.1f, count);
    GameObject kept("Kept");
    engine::TweenHandle keptTween = Tween::ScaleTo(kept.transform(), glm::vec3(5.0f), 0.1f, count);
    // Stops partway, so that a killed tween that jumped to its target would differ from the values
    // recorded below.
    te.Frames(2);

    EXPECT_TRUE(killed.IsActive());
    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    // The result is the number of tweens ended: both of this node's properties the first time,
    // nothing the second.
    EXPECT_EQ(Tween::KillAll(other.transform()), 2);
    EXPECT_EQ(Tween::KillAll(other.transform()), 0);
    // Recorded after the kills, so the comparison covers what happens in later frames.
    const glm::vec3 scaleAtKill = node.localScale, otherScaleAtKill = other.transform().localScale;
    const float zAtKill = other.transform().localPosition.z;
    te.Frames(10);

    EXPECT_EQ(node.localScale, scaleAtKill);
    EXPECT_EQ(other.transform().localScale, otherScaleAtKill);
    EXPECT_EQ(other.transform().localPosition.z, zAtKill);
    EXPECT_EQ(kept.transform().localScale, glm::vec3(5.0f));
    EXPECT_FALSE(keptTween.IsActive());
    EXPECT_EQ(completions, 1) << "only the tween left alone completed";
    engine::TweenHandle().Kill();  // an empty handle names nothing
}

TEST_F(TweenTimingTest, AFailingCompletionIsLoggedAndTheOtherTweensGoOn) {
    int completions = 0;
    // Both tweens end in the same update, and the one that throws was started first. An exception
    // that got out of its completion would keep the second from completing.
    Tween::ScaleTo(node, glm::vec3(2.0f), 0.0f, [] { throw std::runtime_error("no sound"); });
    Tween::MoveLocalZ(node, 1.0f, 0.0f, [&] { ++completions; });
    te.Frames(1);
    EXPECT_EQ(completions, 1);
    // The line names the node and carries the exception's own text.
    EXPECT_TRUE(
        testing_support::Contains(te.Log(), "Tween on 'Button': completion failed: no sound"));
}

}  // namespace
}  // namespace engine_tests

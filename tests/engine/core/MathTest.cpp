// Motion and variety helpers: SmoothDamp and Random.Range.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace engine_tests {
namespace {

// Steps SmoothDamp through simulated time, for floats and for vectors, and draws many values from
// Random, checking properties of the results rather than exact numbers. A damping run feeds each
// result and the velocity updated by the call into the next step, so an error at one step carries
// on into later ones. The random tests set the seed first, which makes their draws repeatable.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct DampCase {
    float from;
    float to;
    float smoothTime;
    float maxSpeed;
    float dt;
    float startSpeed = 0.0f;  ///< towards the target
};

class SmoothDampTest : public ::testing::TestWithParam<DampCase> {};

// Bounds each step from both sides: it may neither pass the target nor move back. When from equals
// to, as in the 3 to 3 case, the two checks together force the value to stay exactly where it is.
TEST_P(SmoothDampTest, ReachesItsTargetWithoutOvershoot) {
    const DampCase c = GetParam();
    const float distance = std::abs(c.to - c.from);
    // Turns both directions into one: multiplied by side, progress towards the target is positive
    // whether the value rises or falls. From 10 to 0, side is -1, and a step from 10 to 9 counts
    // as +1.
    const float side = c.to >= c.from ? 1.0f : -1.0f;
    float x = c.from;
    float velocity = c.startSpeed * side;
    // Covers twelve seconds whatever the step length, for example 24 steps of 0.5 s. That is
    // twelve times the longest smoothTime used here.
    const int steps = static_cast<int>(std::ceil(12.0f / c.dt));
    for (int i = 0; i < steps; ++i) {
        // The velocity is passed by reference and must be carried from step to step; resetting it
        // would start the motion anew each time.
        float next = engine::SmoothDamp(x, c.to, velocity, c.smoothTime, c.dt, c.maxSpeed);
        // A NaN fails here too, because comparisons with it are false. That matters for the case
        // with a smoothTime of 0.
        ASSERT_GE((c.to - next) * side, 0.0f) << "past the target at step " << i;
        ASSERT_GE((next - x) * side, 0.0f) << "moved away at step " << i;
        if (c.maxSpeed < kInf) {
            // One percent of slack absorbs rounding when the distance of a small step is divided
            // by dt.
            ASSERT_LE(std::abs(next - x) / c.dt, c.maxSpeed * 1.01f) << "too fast at step " << i;
        }
        x = next;
    }
    // The tolerance grows with the distance, 0.001 for a way of 10 and 0.01 for 100, but does not
    // shrink below 0.0001.
    EXPECT_NEAR(x, c.to, 1e-4f * std::max(1.0f, distance));
}

// The cases include steps longer than smoothTime and fast starts. At 200 units a second and 0.1 s
// a step, the last one would cover 20 units at once, though its target is only 10 away.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampTest,
                         ::testing::Values(DampCase{0, 10, 0.3f, kInf, 1 / 60.0f},
                                           DampCase{10, 0, 0.3f, kInf, 1 / 60.0f},
                                           DampCase{-5, 5, 1.0f, kInf, 1 / 60.0f},
                                           DampCase{0, 10, 0.3f, 4.0f, 1 / 60.0f},
                                           DampCase{0, -10, 0.3f, 4.0f, 1 / 60.0f},
                                           DampCase{3, 3, 0.5f, kInf, 1 / 60.0f},
                                           DampCase{0, 1, 0.0f, kInf, 1 / 60.0f},
                                           DampCase{0, 100, 0.1f, kInf, 0.5f},
                                           DampCase{100, 0, 0.05f, kInf, 1.0f},
                                           DampCase{0, 1, 0.3f, kInf, 1 / 60.0f, 50.0f},
                                           DampCase{5, -5, 0.5f, kInf, 0.1f, 200.0f}));

TEST(SmoothDampVectorTest, ReachesItsTargetWithoutOvershoot) {
    struct Case {
        glm::vec3 from, to;
        float smoothTime, maxSpeed, dt;
        float startSpeed = 0.0f;  ///< towards the target
    };
    // Start and target must differ in each case, since normalize has no direction for a zero
    // vector. The capped case needs at least 10 of its 12 seconds: 50 units at 5 a second.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 0.3f, kInf, 1 / 60.0f},
        {{5, -5, 2}, {-1, 1, 1}, 1.0f, kInf, 1 / 60.0f},
        {{0, 0, 0}, {30, 40, 0}, 0.3f, 5.0f, 1 / 60.0f},
        {{0, 0, 0}, {0, 0, 100}, 0.1f, kInf, 0.5f},
        {{0, 0, 0}, {1, 1, 0}, 0.3f, kInf, 1 / 60.0f, 60.0f},
    };
    for (const Case& c : cases) {
        const glm::vec3 way = c.to - c.from;
        glm::vec3 x = c.from, velocity = glm::normalize(way) * c.startSpeed;
        float remaining = glm::length(way);
        const int steps = static_cast<int>(std::ceil(12.0f / c.dt));
        for (int i = 0; i < steps; ++i) {
            glm::vec3 next = engine::SmoothDamp(x, c.to, velocity, c.smoothTime, c.dt, c.maxSpeed);
            // The dot product turns negative once the point crosses the plane through the target
            // at right angles to the way, which is what overshoot means in three dimensions.
            ASSERT_GE(glm::dot(way, c.to - next), -1e-4f) << "past the target at step " << i;
            float left = glm::length(c.to - next);
            // Distance must not grow either, which also catches drift to the side that the plane
            // test lets through.
            ASSERT_LE(left, remaining + 1e-5f) << "moved away at step " << i;
            if (c.maxSpeed < kInf) {
                ASSERT_LE(glm::length(next - x) / c.dt, c.maxSpeed * 1.01f) << "step " << i;
            }
            remaining = left;
            x = next;
        }
        EXPECT_LT(glm::length(c.to - x), 1e-3f * std::max(1.0f, glm::length(way)));
    }
}

TEST(RandomTest, RangeStaysWithinItsBoundsAndCoversThem) {
    struct Case {
        float a, b;
    };
    // Includes reversed bounds (10, 2), which must act like (2, 10), and equal bounds, where each
    // draw has to be exactly 3.
    const Case cases[] = {{0, 1}, {-5, 5}, {10, 2}, {3, 3}, {-0.001f, 0.001f}, {100, 1e6f}};
    engine::Random::InitState(1234);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float least = kInf, most = -kInf;
        for (int i = 0; i < 20000; ++i) {
            float v = engine::Random::Range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Over 20000 draws the extremes must come within one percent of each end: for -5 to 5, at
        // most -4.9 and at least 4.9.
        EXPECT_LE(least, lo + 0.01f * (hi - lo)) << c.a << ".." << c.b;
        EXPECT_GE(most, hi - 0.01f * (hi - lo)) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 20000; ++i) {
        float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// Seeding again must reset the generator completely, whatever was drawn before. Each call to draw
// seeds for itself, so the order in which the two arguments are evaluated does not matter.
TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    auto draw = [](uint32_t seed) {
        engine::Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(engine::Random::Range(-10, 10));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

}  // namespace
}  // namespace engine_tests

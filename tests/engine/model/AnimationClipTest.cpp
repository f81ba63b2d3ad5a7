// Sampling a clip's channel with the player's key hint: whatever the hint
// (the last key, a stale one after a loop or a jump, or nonsense), the value
// is the one a fresh search gives, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/model/AnimationClip.h"

namespace {

using Channel = engine::AnimationClip::Channel;

Channel MakeChannel(Channel::Path path, bool step) {
    Channel c;
    c.path = path;
    c.step = step;
    // Two keys at the same time (a jump in the curve) and uneven spacing.
    c.times = {0.0f, 0.25f, 0.5f, 0.5f, 1.0f, 1.75f, 2.0f};
    for (size_t k = 0; k < c.times.size(); ++k) {
        float a = 0.4f * static_cast<float>(k);
        c.values.push_back(
            {std::sin(a) * 0.6f, 0.1f * static_cast<float>(k), 0.0f, std::cos(a) * 0.8f});
    }
    return c;
}

bool SameBits(const glm::vec4& a, const glm::vec4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(AnimationClipTest, AHintedSampleIsTheSearchedOne) {
    // Forward in small steps (as a clip plays), twice round a loop, a jump back,
    // a jump far ahead, and times outside the keys.
    std::vector<float> times;
    for (int lap = 0; lap < 2; ++lap)
        for (float t = 0.0f; t < 2.0f; t += 0.016f)
            times.push_back(t);
    for (float t : {1.9f, 0.1f, 0.5f, 0.49f, 1.99f, 0.26f, -1.0f, 3.0f, 0.75f})
        times.push_back(t);

    for (auto path : {Channel::Path::Translation, Channel::Path::Rotation}) {
        for (bool step : {false, true}) {
            const Channel c = MakeChannel(path, step);
            for (std::uint32_t start : {0u, 3u, 6u, 1000u}) {
                SCOPED_TRACE(testing::Message() << "step " << step << ", hint from " << start);
                std::uint32_t hint = start;
                for (float t : times) {
                    ASSERT_TRUE(SameBits(c.Sample(t, &hint), c.Sample(t))) << "at " << t;
                    if (t > 0.0f && t < 2.0f) {
                        ASSERT_LT(hint + 1, c.times.size());
                    }
                }
            }
        }
    }
}

}  // namespace

// The first-person view's rules on their own: the look's sense and limit, the
// zoom key in toggle and hold modes under a sprint or a panel, the field of
// view the zoom wants, and the head bob's pace per gait.
#include <gtest/gtest.h>

#include "game/player/FirstPersonCamera.h"

namespace {

using encore::KeyEdges;

// TurnView adds the scaled horizontal delta to the body's yaw and takes the scaled vertical one
// from the pitch, or adds it when inverted, then holds the pitch within the limit on both sides.
TEST(FirstPersonCamera, TheLookTurnsFromTheBodysYawAndStopsThePitchAtTheLimit) {
    struct Case {
        float pitch;
        glm::vec2 delta;
        bool invert;
        float yaw, pitchAfter;
    };
    const Case cases[] = {
        {0.0f, {3.0f, 5.0f}, false, 36.0f, -10.0f},  // up looks up: the pitch falls
        {0.0f, {3.0f, 5.0f}, true, 36.0f, 10.0f},    {-45.0f, {0.0f, 5.0f}, false, 30.0f, -50.0f},
        {45.0f, {0.0f, -5.0f}, false, 30.0f, 50.0f}, {20.0f, {-1.5f, 0.0f}, false, 27.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " delta " << c.delta.x << ","
                                        << c.delta.y << " invert " << c.invert);
        // Body yaw 30, sensitivity 2, limit 50. A delta of (3, 5) gives 30 + 3 * 2 = 36 and 0 - 5
        // * 2 = -10; from -45 the same vertical delta would reach -55 and stops at -50.
        const encore::LookAngles a =
            encore::TurnView(30.0f, c.pitch, c.delta, {2.0f, c.invert, 50.0f});
        EXPECT_FLOAT_EQ(a.yaw, c.yaw);
        EXPECT_FLOAT_EQ(a.pitch, c.pitchAfter);
    }
}

TEST(FirstPersonCamera, TheZoomKeyTogglesOrHoldsAndNeitherSprintNorPanelStartsAZoom) {
    // The first flag is the press in this frame, the second the release; `none` is a frame with
    // neither, as while a key stays down.
    const KeyEdges down{true, false}, up{false, true}, none{};
    struct Case {
        const char* name;
        bool zoomed;
        KeyEdges key;
        bool hold, sprinting, blocked;
        bool after;
    };
    // A sprint leaves the state as it was, whatever the key does. A panel blocks presses but still
    // lets a release end a held zoom, which would otherwise stay on after the key came up. In
    // toggle mode a release means nothing, with or without a panel.
    const Case cases[] = {
        {"toggle on", false, down, false, false, false, true},
        {"toggle off", true, down, false, false, false, false},
        {"toggle ignores the release", true, up, false, false, false, true},
        {"hold down", false, down, true, false, false, true},
        {"hold up", true, up, true, false, false, false},
        {"hold keeps between edges", true, none, true, false, false, true},
        {"sprint ignores a toggle", false, down, false, true, false, false},
        {"sprint ignores a hold press", false, down, true, true, false, false},
        {"sprint ignores a hold release", true, up, true, true, false, true},
        {"panel ignores a press", false, down, false, false, true, false},
        {"panel ignores a hold press", false, down, true, false, true, false},
        {"panel lets a held zoom go", true, up, true, false, true, false},
        {"panel keeps a toggled zoom", true, up, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encore::NextZoomed(c.zoomed, c.key, c.hold, c.sprinting, c.blocked), c.after);
    }
}

TEST(FirstPersonCamera, AnUnzoomedSprintLeavesTheFieldOfViewToTheSprint) {
    // The arguments are zoomed, sprinting, the normal field of view and the zoomed one. A zoom
    // wins even during a sprint.
    EXPECT_EQ(encore::ZoomTarget(true, false, 60.0f, 30.0f), 30.0f);
    EXPECT_EQ(encore::ZoomTarget(true, true, 60.0f, 30.0f), 30.0f);
    EXPECT_EQ(encore::ZoomTarget(false, false, 60.0f, 30.0f), 60.0f);
    // An empty result is no target at all, different from the normal 60: the caller must check it
    // before easing, or it would pull against the sprint's own value.
    EXPECT_FALSE(encore::ZoomTarget(false, true, 60.0f, 30.0f).has_value());
}

TEST(FirstPersonCamera, EasingMovesByTheRatesShareOfTheWayAndNeverOvershoots) {
    // The share is rate times time: 10 * 0.05 = 0.5 of the 20 between gives 70. At 0.5 s the
    // product is 5, which is held to 1 and so lands on 80 instead of 160.
    EXPECT_FLOAT_EQ(encore::EaseTowards(60.0f, 80.0f, 10.0f, 0.05f), 70.0f);
    EXPECT_FLOAT_EQ(encore::EaseTowards(60.0f, 80.0f, 10.0f, 0.5f), 80.0f);
    EXPECT_FLOAT_EQ(encore::EaseTowards(60.0f, 80.0f, 10.0f, 0.0f), 60.0f);
}

TEST(FirstPersonCamera, TheBobRunsFasterSprintingAndSlowerCrouched) {
    // The default values are part of this test, so retuning them means changing the numbers below.
    const encore::BobTuning tuning;  // speed 10, sprint 7, crouched at half
    EXPECT_FLOAT_EQ(encore::BobRate(false, false, tuning), 10.0f);
    // The sprint's 7 is added to the base speed, 10 + 7, while crouching multiplies it, 10 * 0.5.
    // With both set the sprint is taken and the half is not applied.
    EXPECT_FLOAT_EQ(encore::BobRate(true, false, tuning), 17.0f);
    EXPECT_FLOAT_EQ(encore::BobRate(false, true, tuning), 5.0f);
    EXPECT_FLOAT_EQ(encore::BobRate(true, true, tuning), 17.0f);  // a sprint stands the body up
}

}  // namespace

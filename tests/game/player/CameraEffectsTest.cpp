// Camera effects on a main camera: the rest pose after every quiet frame, the
// shake's linear decay to 0 at its duration, a kick's timeline and a second
// kick, the zooms' end conditions and their overlap, the material fade, and
// what happens without a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/model/Material.h"
#include "engine/render/Camera.h"
#include "game/player/CameraEffects.h"
#include "game/player/CameraHandler.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::CameraEffects;
using encore::CameraHandler;
using testing_support::FieldOf;
using testing_support::TestEngine;

// No component is 0, so a camera left at its parent's origin on any axis can't pass for one at
// rest.
const glm::vec3 kRest{0.2f, 1.0f, -3.0f};

float F(const engine::Component& c, const char* field) {
    return FieldOf(c, field).get<float>();
}

// Brings an angle to its nearest turn, so 350 becomes -10. Small tilts and rolls can then be
// compared around 0 whichever way the engine reports them.
float SignedAngle(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// The main camera under a rig object that carries the follow camera and the effects.
struct EffectsScene {
    // Pass false to build the rig without a main camera. The camera and node pointers then stay
    // null, and Tilt and AtRest must not be called.
    explicit EffectsScene(bool withCamera = true) : game(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(game->Start());
        rig = testing_support::SpawnObject("Rig");
        // The rig stays inactive until everything is attached, so that the effects wake with the
        // tagged camera, its rest position and the follow camera already there.
        rig->SetActive(false);
        if (withCamera) {
            engine::GameObject* cam = testing_support::SpawnObject("Main Camera");
            cam->transform().SetParent(&rig->transform(), false);
            cam->tag = "MainCamera";
            cam->transform().localPosition = kRest;
            camera = cam->AddComponent<engine::Camera>();
            node = &cam->transform();
        }
        handler = rig->AddComponent<CameraHandler>();
        effects = rig->AddComponent<CameraEffects>();
        rig->SetActive(true);
        // Discards the lines written while waking, so that tests can count those of their own
        // calls.
        game.Log();
    }
    void Frames(int n) { game.Frames(n); }
    bool KickActive() const { return FieldOf(*effects, "kickActive").get<bool>(); }
    // The camera's tilt about its local x, in -180 .. 180.
    float Tilt() const { return SignedAngle(node->localEulerAngles().x); }
    // Compares exactly and without tolerance: a quiet frame has to assign the rest pose, not ease
    // towards it.
    bool AtRest() const {
        return node->localPosition == kRest &&
               node->localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }

    TestEngine game;
    engine::GameObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* node = nullptr;
    CameraHandler* handler = nullptr;
    CameraEffects* effects = nullptr;
};

TEST(CameraEffects, EveryQuietFrameEndsAtTheRestPoseWithNoRotation) {
    EffectsScene s;
    EXPECT_EQ(CameraEffects::Instance(), s.effects);
    EXPECT_EQ(FieldOf(*s.effects, "followCamera"), "Rig");
    for (int frame = 0; frame < 3; ++frame) {
        // Puts the camera out of place before each frame. Without this the test would pass even if
        // a quiet frame did nothing at all.
        s.node->localPosition = {1.0f, 2.0f, 3.0f};
        s.node->SetLocalEulerAngles({15.0f, 30.0f, 45.0f});
        s.Frames(1);
        EXPECT_TRUE(s.AtRest()) << "frame " << frame;
    }
}

TEST(CameraEffects, AShakeDecaysLinearlyToZeroAtItsDuration) {
    EffectsScene s;
    // The starting roll is the magnitude times the third argument, 0.2 * 10 = 2 degrees, and the
    // decay is the magnitude over the duration, 0.2 / 0.5 = 0.4 per second.
    s.effects->Shake(0.5f, 0.2f, 10.0f);
    EXPECT_FLOAT_EQ(F(*s.effects, "shakeMagnitude"), 0.2f);
    EXPECT_FLOAT_EQ(F(*s.effects, "rollAngle"), 2.0f);
    EXPECT_FLOAT_EQ(F(*s.effects, "shakeDecayRate"), 0.4f);
    // Amplitude and roll after each frame of 1/60 s: 0.4 and 4 per second less.
    struct Sample {
        int frame;
        float magnitude;
        float roll;
    };
    // Frame 15 is half of the 0.5 s: 0.2 - 0.4 * 0.25 = 0.1, and the roll 2 - 4 * 0.25 = 1. Frame
    // 29 has one frame's decay left, and frame 30 has none.
    const Sample samples[] = {{1, 0.2f - 0.4f / 60.0f, 2.0f - 4.0f / 60.0f},
                              {15, 0.1f, 1.0f},
                              {29, 0.4f / 60.0f, 4.0f / 60.0f},
                              {30, 0.0f, 0.0f}};
    int frame = 0;
    float before = 0.2f;  // this frame's offset uses the amplitude before its decay
    bool moved = false;
    for (const Sample& sample : samples) {
        while (frame < sample.frame) {
            s.Frames(1);
            ++frame;
            const glm::vec3 offset = s.node->localPosition - kRest;
            EXPECT_LE(std::abs(offset.x), before + 1e-6f) << "frame " << frame;
            EXPECT_LE(std::abs(offset.y), before + 1e-6f) << "frame " << frame;
            EXPECT_EQ(offset.z, 0.0f) << "a shake never moves along z";
            // The roll is held to the value left after this frame's decay, unlike the offset,
            // which is held to the amplitude from before it.
            EXPECT_LE(std::abs(SignedAngle(s.node->localEulerAngles().z)),
                      F(*s.effects, "rollAngle") + 1e-4f);
            // The limits above would also hold for a camera that never moved, so at least one
            // frame must show an offset.
            moved = moved || offset.x != 0.0f || offset.y != 0.0f;
            before = F(*s.effects, "shakeMagnitude");
        }
        SCOPED_TRACE(testing::Message() << "frame " << sample.frame);
        EXPECT_NEAR(F(*s.effects, "shakeMagnitude"), sample.magnitude, 1e-5f);
        EXPECT_NEAR(F(*s.effects, "rollAngle"), sample.roll, 1e-4f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(F(*s.effects, "shakeMagnitude"), 0.0f);  // exactly: no roll jitter lingers
    EXPECT_EQ(F(*s.effects, "rollAngle"), 0.0f);
    // Thirty subtractions of 1/60 may leave a rounding remainder, so the time left gets a
    // tolerance that the magnitude and the roll do not.
    EXPECT_LE(F(*s.effects, "shakeTimeLeft"), 1e-6f);
    // Frame 30 was still offset by the amplitude from before its decay, so the rest pose comes one
    // frame later.
    s.Frames(1);
    EXPECT_TRUE(s.AtRest());
}

TEST(CameraEffects, ANewShakeReplacesTheOldAtOnce) {
    EffectsScene s;
    s.effects->Shake(1.0f, 0.5f, 4.0f);
    // After 10 frames the first shake still has a magnitude of about 0.42 and 0.83 s to run. The
    // weaker and shorter one must win all the same, without adding to it or waiting for it.
    s.Frames(10);
    s.effects->Shake(0.2f, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(F(*s.effects, "shakeTimeLeft"), 0.2f);
    EXPECT_FLOAT_EQ(F(*s.effects, "shakeMagnitude"), 0.1f);
    EXPECT_EQ(F(*s.effects, "rollAngle"), 0.0f);
    s.Frames(12);
    EXPECT_EQ(F(*s.effects, "shakeMagnitude"), 0.0f);
    s.Frames(1);
    EXPECT_TRUE(s.AtRest());
}

TEST(CameraEffects, AShakeWithoutTimeStartsNothingAndLeavesNoRoll) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "duration " << duration);
        EffectsScene s;
        s.effects->Shake(duration, 0.3f, 10.0f);
        // The refused call writes one line and leaves the fields at 0, so no roll is left behind
        // without a shake to wear it down.
        EXPECT_EQ(s.game.Log().size(), 1u);
        EXPECT_EQ(F(*s.effects, "rollAngle"), 0.0f);
        EXPECT_EQ(F(*s.effects, "shakeTimeLeft"), 0.0f);
        for (int frame = 0; frame < 5; ++frame) {
            s.Frames(1);
            EXPECT_TRUE(s.AtRest()) << "frame " << frame;
        }
        // A shake under way is left to run.
        s.effects->Shake(0.5f, 0.2f, 1.0f);
        s.Frames(3);
        // Three frames are 0.05 s, so the running shake stands at 0.5 - 0.05 = 0.45 s and 0.2 -
        // 0.4 * 0.05 = 0.18. The refused call must not touch either value.
        s.effects->Shake(duration, 0.3f, 10.0f);
        EXPECT_NEAR(F(*s.effects, "shakeTimeLeft"), 0.45f, 1e-5f);
        EXPECT_NEAR(F(*s.effects, "shakeMagnitude"), 0.18f, 1e-5f);
    }
}

TEST(CameraEffects, AKickPushesAndTiltsThenReturnsOnItsTimeline) {
    EffectsScene s;
    s.effects->Kick(0.3f, 10.0f);
    EXPECT_TRUE(s.KickActive());
    struct Sample {
        int frame;  // at 1/60 s a frame
        float z;    // NaN: on the way
        float tilt;
        bool kickActive;
    };
    // NaN marks samples where the value is just required to lie strictly between rest and full
    // deflection, since the shape of the movement is not fixed here.
    const float between = std::nanf("");
    const Sample samples[] = {
        {1, between, between, true},
        {3, kRest.z + 0.3f, -10.0f, true},  // 0.05 s: pushed and tilted up
        {8, between, between, true},
        {12, between, 0.0f, true},   // 0.2 s: the tilt is undone
        {15, kRest.z, 0.0f, false},  // 0.25 s: the push too, and the kick ends
        {16, kRest.z, 0.0f, false},
    };
    int frame = 0;
    for (const Sample& sample : samples) {
        // Sample frames count from the start of the kick, so only the difference to the previous
        // sample is run.
        s.Frames(sample.frame - frame);
        frame = sample.frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const float z = s.node->localPosition.z;
        if (std::isnan(sample.z)) {
            EXPECT_GT(z, kRest.z);
            EXPECT_LT(z, kRest.z + 0.3f);
        } else {
            EXPECT_NEAR(z, sample.z, 1e-5f);
        }
        if (std::isnan(sample.tilt)) {
            EXPECT_LT(s.Tilt(), 0.0f);
            EXPECT_GT(s.Tilt(), -10.0f);
        } else {
            EXPECT_NEAR(s.Tilt(), sample.tilt, 1e-3f);
        }
        EXPECT_EQ(s.KickActive(), sample.kickActive);
        // A kick owns the camera: no rest position or roll under it, x and y untouched.
        EXPECT_EQ(s.node->localPosition.x, kRest.x);
        EXPECT_EQ(s.node->localPosition.y, kRest.y);
        if (frame == 3) {
            // At the full 10 degrees the forward vector's y is sin(10°), about 0.17. This ties the
            // negative x angle checked above to the direction actually seen.
            EXPECT_GT(s.node->forward().y, 0.1f) << "a positive angle tilts up";
        }
    }
}

// Kicks share one active flag. A kick lasts 15 frames, so the first ends at frame 15 and the
// second, begun at frame 6, would run to frame 21. In the frames between, the flag is already
// cleared and the rest pose is applied over what the second kick does.
TEST(CameraEffects, TheFirstKicksEndReleasesTheCameraUnderASecondKick) {
    EffectsScene s;
    s.effects->Kick(0.3f, 10.0f);
    s.Frames(6);  // the first kick is on its way back
    const float secondStart = s.node->localPosition.z;
    ASSERT_GT(secondStart, kRest.z);
    s.effects->Kick(0.3f, 10.0f);
    s.Frames(8);  // frame 14: both still kicking
    EXPECT_TRUE(s.KickActive());
    EXPECT_NE(s.node->localPosition.z, kRest.z);
    s.Frames(1);  // frame 15: the first kick's end clears the flag the second relies on
    EXPECT_FALSE(s.KickActive());
    for (int frame = 16; frame <= 20; ++frame) {
        s.Frames(1);
        EXPECT_TRUE(s.AtRest()) << "the rest pose overrides the second kick, frame " << frame;
    }
}

TEST(CameraEffects, AShakeDuringAKickHidesThePushButNotTheTilt) {
    EffectsScene s;
    s.effects->Kick(0.3f, 10.0f);
    s.effects->Shake(1.0f, 0.1f, 5.0f);
    // Frame 3 is the peak of the push, where z would be 0.3 above rest without the shake. The
    // shake places the camera from its rest position and so overwrites z, while the rotation is
    // left to the kick.
    s.Frames(3);
    EXPECT_EQ(s.node->localPosition.z, kRest.z);
    EXPECT_NEAR(s.Tilt(), -10.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(s.node->localEulerAngles().z), 0.0f, 1e-3f);  // no roll in a kick
}

TEST(CameraEffects, ZoomsEndAtTheirTargetsOnUnscaledTime) {
    struct Case {
        const char* what;
        float startFov;
        bool zoomIn;      // to 26, else out to the rest value of 60
        float afterCall;  // the field of view right after the call
        int framesToEnd;  // further frames until the zoom has ended
        float end;
    };
    // One frame's change at a step of 0.01 s per degree: 5/3 degrees. The
    // values stay clear of landing on an end exactly, where rounding decides.
    const float step = 1.0f / 60.0f / 0.01f;
    // The first step is taken inside the call, so a zoom in from 60 stands at 58.33 right after
    // it. The 21st step reaches 25, past the target, and the next frame sets 26 exactly. Zooming
    // out from the rest value still takes a step, to 61.67, before it is set back to 60, whereas
    // zooming in at its target takes none.
    const Case cases[] = {
        {"in from the rest value: 21 steps, then the target", 60.0f, true, 60.0f - step, 21, 26.0f},
        {"in, already at the target", 26.0f, true, 26.0f, 0, 26.0f},
        {"in, already below it", 20.0f, true, 26.0f, 0, 26.0f},
        {"out: 21 steps up, then the rest value", 26.0f, false, 26.0f + step, 21, 60.0f},
        {"out, above the rest value", 70.0f, false, 60.0f, 0, 60.0f},
        {"out, at the rest value: one step up first", 60.0f, false, 60.0f + step, 1, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectsScene s;
        s.game->time.timeScale = 0.0f;  // paused: the zooms run all the same
        // Runs a frame so that there is a frame time of 1/60 s for the step that the call takes at
        // once.
        s.Frames(1);
        s.camera->fieldOfView = c.startFov;
        // Set beforehand for both directions, so that the zoom out can be seen to clear it and the
        // zoom in to leave it alone.
        s.handler->isFocusing = true;
        if (c.zoomIn)
            s.effects->ZoomIn(0.01f, 26.0f);
        else
            s.effects->ZoomOut(0.01f);
        EXPECT_NEAR(s.camera->fieldOfView, c.afterCall, 1e-4f);
        for (int frame = 0; frame < c.framesToEnd; ++frame) {
            // Checked before each frame, so the zoom must end on exactly the expected one. Where
            // framesToEnd is 0 it has already ended within the call.
            EXPECT_EQ(s.game->routines.Count(), 1u) << "frame " << frame;
            if (!c.zoomIn) {
                EXPECT_TRUE(s.handler->isFocusing) << "frame " << frame;
            }
            s.Frames(1);
        }
        EXPECT_EQ(s.game->routines.Count(), 0u);
        EXPECT_EQ(s.camera->fieldOfView, c.end);
        EXPECT_EQ(s.handler->isFocusing, c.zoomIn) << "only the zoom out clears the focus";
    }
}

TEST(CameraEffects, ANewZoomStopsTheOneStillRunning) {
    for (bool outThenIn : {false, true}) {
        SCOPED_TRACE(outThenIn ? "out, then in" : "in, then out");
        EffectsScene s;
        s.camera->fieldOfView = outThenIn ? 30.0f : 60.0f;
        if (outThenIn)
            s.effects->ZoomOut(0.01f);
        else
            s.effects->ZoomIn(0.01f, 25.0f);
        // Four frames leave the first zoom part of the way. If it kept running, the two would move
        // by the same 5/3 degrees in opposite directions and neither would arrive.
        s.Frames(4);
        if (outThenIn)
            s.effects->ZoomIn(0.01f, 25.0f);
        else
            s.effects->ZoomOut(0.01f);
        // Fewer than ten frames are needed from there to either end, so 40 leave ample room.
        s.Frames(40);
        EXPECT_EQ(s.game->routines.Count(), 0u) << "neither pulls against the other for good";
        EXPECT_EQ(s.camera->fieldOfView, outThenIn ? 25.0f : 60.0f);
    }
}

// The frame time is divided by the step to give the change in degrees. A step of 0 has no
// quotient, and a negative one would lead away from the end value, so both are refused before a
// routine starts. Two steps through two calls give the four lines.
TEST(CameraEffects, ZoomStepsMustBeAboveZero) {
    EffectsScene s;
    for (float step : {0.0f, -0.01f}) {
        s.effects->ZoomIn(step, 25.0f);
        s.effects->ZoomOut(step);
    }
    EXPECT_EQ(s.game.Log().size(), 4u);
    EXPECT_EQ(s.game->routines.Count(), 0u);
    EXPECT_EQ(s.camera->fieldOfView, 60.0f);
}

TEST(CameraEffects, TheMaterialFadeRisesWithScaledTimeToOne) {
    struct Case {
        float duration;
        float timeScale;
        int frames;  // until the fade is done
    };
    // At a scale of 0.5 each frame adds 1/120 s, so the same 0.1 s takes 12 frames instead of 6. A
    // duration of 0 finishes within the call.
    for (const Case& c : {Case{0.1f, 1.0f, 6}, Case{0.1f, 0.5f, 12}, Case{0.0f, 1.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", scale " << c.timeScale);
        EffectsScene s;
        s.game->time.timeScale = c.timeScale;
        s.Frames(1);
        auto material = std::make_shared<engine::Material>();
        // Starts away from both 0 and 1, so that the reset at the start and the final value can
        // each be told from an untouched property.
        material->SetFloat(CameraEffects::kFadeProperty, 0.7f);
        s.effects->StartCoroutine(s.effects->MaterialFadeRoutine(c.duration, material));
        if (c.frames > 0) {
            EXPECT_EQ(material->GetFloat(CameraEffects::kFadeProperty), 0.0f);
        }
        // Stops one frame early, because the last value is checked exactly afterwards. With 6
        // frames the third gives 3 / 6 = 0.5.
        for (int frame = 1; frame < c.frames; ++frame) {
            s.Frames(1);
            EXPECT_NEAR(material->GetFloat(CameraEffects::kFadeProperty),
                        static_cast<float>(frame) / static_cast<float>(c.frames), 1e-5f)
                << "frame " << frame;
        }
        if (c.frames > 0) s.Frames(1);
        EXPECT_EQ(material->GetFloat(CameraEffects::kFadeProperty), 1.0f);
        EXPECT_EQ(s.game->routines.Count(), 0u);
    }
}

TEST(CameraEffects, WithoutAMainCameraEachOperationSaysSoAndDoesNothing) {
    EffectsScene s(false);
    // The line of the creation itself was taken by the scene; each operation adds its own.
    EXPECT_EQ(CameraEffects::Instance(), s.effects);
    s.effects->Shake(0.5f, 0.2f, 10.0f);
    s.effects->Kick(0.3f, 10.0f);
    s.effects->ZoomIn(0.01f, 25.0f);
    s.effects->ZoomOut(0.01f);
    const auto lines = s.game.Log();
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(testing_support::Contains(lines, "Kick has no main camera"));
    EXPECT_EQ(F(*s.effects, "shakeTimeLeft"), 0.0f);
    EXPECT_FALSE(s.KickActive());
    EXPECT_EQ(s.game->routines.Count(), 0u);
    // The per-frame update has to cope with the absent camera as well, so two frames are run after
    // the calls.
    s.Frames(2);
}

TEST(CameraEffects, InstanceIsTheLatestOneWhileItLives) {
    EffectsScene s;
    engine::GameObject* other = testing_support::SpawnObject("Other");
    CameraEffects* second = other->AddComponent<CameraEffects>();
    EXPECT_EQ(CameraEffects::Instance(), second);
    // The first scene's effects are still alive, yet Instance gives null: it follows the latest
    // one and does not fall back to an earlier one.
    engine::Destroy(other);
    s.Frames(1);
    EXPECT_EQ(CameraEffects::Instance(), nullptr) << "never a destroyed one";
}

}  // namespace

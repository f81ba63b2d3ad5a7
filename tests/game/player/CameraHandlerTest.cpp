// The follow camera rig: the pitch limits (the wrong way round too), the yaw
// that grows without wrapping, the follow's smoothing time against the frame's
// own time, the collision distance with its minimum rule, focus and release,
// and what each step does when a piece of the rig is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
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

// The field is named by a string, so the compiler does not notice when yawAngle or pitchAngle is
// renamed in the handler; a wrong name shows up only when the test runs.
float F(const engine::Component& c, const char* field) {
    return FieldOf(c, field).get<float>();
}

// The difference of two angles in degrees, in -180 .. 180.
float AngleBetween(float a, float b) {
    // std::remainder rounds to the nearest whole turn, so angles a full turn apart count as equal:
    // a yaw read back as 260 against an expected -100 gives 360, which comes out as 0. Plain
    // subtraction would fail there, and also on a level angle read back as 359.99.
    return std::remainder(a - b, 360.0f);
}

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = testing_support::SpawnObject(name);
    o->transform().SetParent(&parent->transform(), false);
    return o;
}

// A rig at the origin: the pivot 1.5 up, the camera boom behind it and, below
// the boom, the main camera with the camera effects (the showcase's layout).
struct RigScene {
    using Setup = std::function<void(CameraHandler&)>;
    // Builds the scene in a fixed order: spawn the rig asleep, wire it, run `setup`, then wake it.
    // Limits and speeds given in `setup` are therefore in place when the handler wakes, and
    // `boomAt` is the camera position it finds then, which the collision step later treats as the
    // place to return to.
    explicit RigScene(const Setup& setup = {}, glm::vec3 boomAt = {0.0f, 0.0f, -4.0f},
                      bool withEffects = true)
        : game(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(game->Start());
        rig = testing_support::SpawnObject("Rig");
        rig->SetActive(false);  // wakes once the rig is wired
        pivot = Child(rig, "Pivot");
        pivot->transform().localPosition = {0.0f, 1.5f, 0.0f};
        boom = Child(pivot, "Boom");
        boom->transform().localPosition = boomAt;
        if (withEffects) {
            engine::GameObject* cam = Child(boom, "Main Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<engine::Camera>();
            effects = cam->AddComponent<CameraEffects>();
        }
        handler = rig->AddComponent<CameraHandler>();
        handler->camTransform = &boom->transform();
        handler->camPivotTransform = &pivot->transform();
        // Despite the field's name, these are the layers the collision check hits. Bit 0 covers
        // layer 0, where WallBehind puts its wall by default; a wall on layer 3 goes unseen.
        handler->ignoreMask = engine::LayerMask{1};  // Default only
        if (setup) setup(*handler);
        rig->SetActive(true);
        game.Frames(1);
        // Reading the log also empties it. Lines from the start-up are dropped here, so a test
        // that counts lines sees just those its own calls caused.
        game.Log();
    }

    // A wall across the view behind the pivot, its near face `distance` behind it.
    engine::GameObject* WallBehind(float distance, int layer = 0) {
        engine::GameObject* wall = testing_support::SpawnObject("Wall");
        wall->layer = layer;
        // The box is 1 deep, so its centre lies half a unit beyond the wanted face: for a distance
        // of 2 the centre is at z -2.5 and the box spans -3 to -2. The height 1.5 matches the
        // pivot's.
        wall->transform().SetPosition({0.0f, 1.5f, -distance - 0.5f});
        wall->AddComponent<engine::BoxCollider>()->size = {4.0f, 4.0f, 1.0f};
        return wall;
    }
    engine::GameObject* Target(const glm::vec3& at) {
        engine::GameObject* target = testing_support::SpawnObject("Target");
        target->transform().SetPosition(at);
        return target;
    }
    float RigYaw() const { return rig->transform().eulerAngles().y; }

    TestEngine game;
    engine::GameObject* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* boom = nullptr;
    // Both this and `effects` stay null when the scene is built with `withEffects` false, so a
    // test may read the field of view only in a scene that has them.
    engine::Camera* camera = nullptr;
    CameraEffects* effects = nullptr;
    CameraHandler* handler = nullptr;
};

// Each case starts from a fresh rig with a pitch of 0 and takes a single rotation step. Limits in
// the wrong order need a defined result of their own, since std::clamp has undefined behaviour
// when the low bound is above the high one.
TEST(CameraHandler, PitchStaysWithinTheLimitsEvenTheWrongWayRound) {
    struct Case {
        float minPitch, maxPitch;
        float pitchInput;  // at speed 1 and delta 1 the pitch is minus the input
        float pitch;
    };
    // With limits 20 and -20, input 0 leaves the pitch at 0, which is below 20 and so becomes 20.
    // Input -20 makes the pitch 20, which is not below the minimum, so the maximum applies and
    // gives -20.
    const Case cases[] = {
        {0.0f, 0.0f, 30.0f, 0.0f},  // the defaults hold the pivot level
        {0.0f, 0.0f, -30.0f, 0.0f},
        {-40.0f, 60.0f, -10.0f, 10.0f},
        {-40.0f, 60.0f, -100.0f, 60.0f},
        {-40.0f, 60.0f, 100.0f, -40.0f},
        // Minimum above maximum: below the minimum takes it, all else the maximum.
        {20.0f, -20.0f, 30.0f, 20.0f},
        {20.0f, -20.0f, 0.0f, 20.0f},
        {20.0f, -20.0f, -20.0f, -20.0f},
        {20.0f, -20.0f, -30.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limits " << c.minPitch << " .. " << c.maxPitch
                                        << ", input " << c.pitchInput);
        RigScene s([&](CameraHandler& h) {
            h.minPitchAngle = c.minPitch;
            h.maxPitchAngle = c.maxPitch;
            h.pitchRotationSpeed = 1.0f;
        });
        // The arguments are the time step, the yaw input and the pitch input, in that order.
        s.handler->HandleRotation(1.0f, 0.0f, c.pitchInput);
        EXPECT_FLOAT_EQ(F(*s.handler, "pitchAngle"), c.pitch);
        // Pitch belongs to the pivot's local x alone and yaw to the rig, so the pivot's y and z
        // must stay level. The comparison goes through AngleBetween because -40 may read back as
        // 320.
        const glm::vec3 pivot = s.pivot->transform().localEulerAngles();
        EXPECT_NEAR(AngleBetween(pivot.x, c.pitch), 0.0f, 1e-3f);
        EXPECT_NEAR(AngleBetween(pivot.y, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(AngleBetween(pivot.z, 0.0f), 0.0f, 1e-3f);
    }
}

TEST(CameraHandler, PitchAccumulatesFromTheClampedValueAndPositiveInputTiltsUp) {
    RigScene s([](CameraHandler& h) {
        h.minPitchAngle = -30.0f;
        h.maxPitchAngle = 30.0f;
        h.pitchRotationSpeed = 20.0f;
    });
    s.handler->HandleRotation(0.5f, 0.0f, 5.0f);  // -50, held at -30
    // The step adds 1 * 20 * 0.5 = 10 to the held -30, giving -20. Had the unclamped -50 been
    // kept, the sum would be -40, held at -30 again, and the view would seem stuck after a long
    // push against the limit.
    s.handler->HandleRotation(0.5f, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(F(*s.handler, "pitchAngle"), -20.0f);
    // A negative pitch about x tilts the view up: the camera's forward rises.
    EXPECT_GT(s.boom->transform().forward().y, 0.3f);
}

TEST(CameraHandler, YawGrowsWithoutWrappingAndSetsAPureWorldYaw) {
    RigScene s([](CameraHandler& h) { h.yawRotationSpeed = 100.0f; });
    // Under a tilted, turned parent the rig still ends with a pure yaw in the world.
    engine::GameObject* base = testing_support::SpawnObject("Base");
    base->transform().SetEulerAngles({10.0f, 90.0f, 5.0f});
    s.rig->transform().SetParent(&base->transform(), true);
    s.rig->transform().SetLocalEulerAngles({20.0f, 0.0f, 30.0f});
    s.handler->HandleRotation(2.0f, 2.0f, 0.0f);
    // 2 * 100 * 2 = 400 is stored as it is, while the transform shows the same direction as 40. A
    // wrapped store would hold 40 here and -460 after the next step, instead of -100.
    EXPECT_FLOAT_EQ(F(*s.handler, "yawAngle"), 400.0f);
    // The parent's tilt and the rig's own local tilt must both be gone, which holds only if the
    // yaw is written as a world rotation; a local one would still carry the parent's 10, 90 and 5
    // degrees.
    const glm::vec3 world = s.rig->transform().eulerAngles();
    EXPECT_NEAR(AngleBetween(world.y, 40.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(AngleBetween(world.x, 0.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(AngleBetween(world.z, 0.0f), 0.0f, 1e-2f);
    s.handler->HandleRotation(1.0f, -5.0f, 0.0f);
    EXPECT_FLOAT_EQ(F(*s.handler, "yawAngle"), -100.0f);
    EXPECT_NEAR(AngleBetween(s.RigYaw(), -100.0f), 0.0f, 1e-2f);
}

TEST(CameraHandler, FollowSmoothsOverTheCallersDeltaButStepsByTheFrameTime) {
    // A fresh rig for each call, so no speed built up by an earlier smoothing step carries over
    // and the returned x is the distance covered by one step from 0.
    auto stepTowards = [](float followSpeed, float delta, float timeScale) {
        RigScene s([&](CameraHandler& h) { h.followSpeed = followSpeed; });
        s.handler->targetTransform = &s.Target({4.0f, 0.0f, 0.0f})->transform();
        s.game->time.timeScale = timeScale;
        s.game.Frames(1);  // the scale now sets the frame time
        s.handler->FollowTarget(delta);
        return s.rig->transform().position().x;
    };
    const float quick = stepTowards(1.0f, 1.0f / 60.0f, 1.0f);  // smoothing time 1/60 s
    const float slow = stepTowards(10.0f, 1.0f / 60.0f, 1.0f);  // 1/6 s
    const float slower = stepTowards(10.0f, 0.1f, 1.0f);        // 1 s
    // The smoothing time is the caller's delta times followSpeed, so a larger followSpeed makes
    // the rig lag more: 10 * 0.1 = 1 s moves least, 1 * 1/60 s moves most.
    EXPECT_GT(quick, slow);
    EXPECT_GT(slow, slower);
    EXPECT_GT(slower, 0.0f);
    EXPECT_LT(quick, 4.0f);
    // No smoothing time: the rig is there in one step.
    EXPECT_NEAR(stepTowards(0.0f, 1.0f / 60.0f, 1.0f), 4.0f, 1e-3f);
    // Paused, the frame's own time is 0: no step whatever the caller passes.
    EXPECT_EQ(stepTowards(1.0f, 0.1f, 0.0f), 0.0f);
}

TEST(CameraHandler, CollisionKeepsTheCameraClearWithTheMinimumRule) {
    // NaN marks a case without a wall. It is unequal even to itself, so the loop has to test it
    // with std::isnan and not with ==.
    constexpr float kNoWall = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float wall;  // distance of the wall's face behind the pivot
        float collisionOffset;
        float minOffset;
        float delta;
        float z;  // the camera's local z after one step from -4
    };
    // The goal is minus (wall distance less collisionOffset), and the step covers delta / 0.1 of
    // the way, at most all of it: from -4 to -1.98 in 0.05 s gives -2.99. When the goal's size is
    // under minOffset, minOffset is subtracted once more: 0.51 - 0.5 gives -0.01, then -0.03. The
    // size counts without its sign, so +0.01 for a wall at 0.49 becomes -0.01, while +0.2 for one
    // at 0.3 stays.
    const Case cases[] = {
        {"nothing in the way, one step of 0.1 s places it", kNoWall, 0.02f, 0.02f, 0.1f, -4.0f},
        {"a wall beyond the default distance", 4.5f, 0.02f, 0.02f, 0.1f, -4.0f},
        {"a wall 2 behind: 2 less the offset", 2.0f, 0.02f, 0.02f, 0.1f, -1.98f},
        {"a step of 0.05 s goes half way", 2.0f, 0.02f, 0.02f, 0.05f, -2.99f},
        {"a step of 0.2 s is held to all the way", 2.0f, 0.02f, 0.02f, 0.2f, -1.98f},
        {"within the minimum: 0.02 more is subtracted", 0.51f, 0.5f, 0.02f, 0.1f, -0.03f},
        {"a larger minimum subtracts more", 0.51f, 0.5f, 0.05f, 0.1f, -0.06f},
        {"closer than the offset: in front of the pivot", 0.3f, 0.5f, 0.02f, 0.1f, 0.2f},
        {"just in front, then the minimum rule", 0.49f, 0.5f, 0.02f, 0.1f, -0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigScene s([&](CameraHandler& h) {
            h.camCollisionOffset = c.collisionOffset;
            h.camMinCollisionOffset = c.minOffset;
        });
        if (!std::isnan(c.wall)) s.WallBehind(c.wall);
        s.handler->HandleCameraCollision(c.delta);
        EXPECT_NEAR(s.boom->transform().localPosition.z, c.z, 2e-3f);
    }
}

TEST(CameraHandler, CollisionSeesOnlyTheMaskAndKeepsTheCreatedXAndY) {
    {
        RigScene s;
        // Close enough to pull the camera in to -1.98 if it were seen, so an unchanged -4 shows
        // that the mask decides.
        s.WallBehind(2.0f, 3);  // on a layer the mask leaves out
        s.handler->HandleCameraCollision(0.1f);
        EXPECT_FLOAT_EQ(s.boom->transform().localPosition.z, -4.0f);
    }
    RigScene s({}, {0.3f, 0.2f, -4.0f});
    // Moved after the rig woke, so the rest position of 0.3, 0.2, -4 is already stored. The step
    // writes x and y straight back from it, but eases z from its present value: -3 plus half of
    // the -1 still to go is -3.5.
    s.boom->transform().localPosition = {5.0f, -1.0f, -3.0f};
    s.handler->HandleCameraCollision(0.05f);
    const glm::vec3 p = s.boom->transform().localPosition;
    EXPECT_FLOAT_EQ(p.x, 0.3f);
    EXPECT_FLOAT_EQ(p.y, 0.2f);
    EXPECT_NEAR(p.z, -3.5f, 1e-5f);  // eased half way back from where it was
}

TEST(CameraHandler, FocusFacesTheTargetLevelRaisedAndZoomsIn) {
    struct Case {
        glm::vec3 target;
        float yaw;
    };
    // The yaw comes from the target's x and z offsets alone, with 0 along +z and 90 along +x. For
    // (3, 4, 3) the equal offsets give 45, and the height of 4 plays no part.
    const Case cases[] = {{{0.0f, 0.0f, 5.0f}, 0.0f},
                          {{5.0f, 0.0f, 0.0f}, 90.0f},
                          {{0.0f, 0.0f, -5.0f}, 180.0f},
                          {{-5.0f, 0.0f, 0.0f}, 270.0f},
                          {{3.0f, 4.0f, 3.0f}, 45.0f}};  // its height turns nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at x " << c.target.x << ", z " << c.target.z);
        RigScene s([](CameraHandler& h) {
            h.yawRotationSpeed = h.pitchRotationSpeed = 1.0f;
            h.minPitchAngle = -45.0f;
            h.maxPitchAngle = 45.0f;
        });
        // Gives the rig a yaw of 30 and a pitch of 20 first, so the focus has a look to override;
        // from a level start the checks for a level pivot would pass even if the focus left the
        // pivot alone.
        s.handler->HandleRotation(1.0f, 30.0f, -20.0f);
        s.handler->FocusOn(&s.Target(c.target)->transform());
        const glm::vec3 rig = s.rig->transform().eulerAngles();
        EXPECT_NEAR(AngleBetween(rig.y, c.yaw), 0.0f, 1e-2f);
        // A target on the left must read 270 and not -90, which AngleBetween would accept as the
        // same.
        EXPECT_GE(rig.y, 0.0f);
        EXPECT_LT(rig.y, 360.0f);
        EXPECT_NEAR(AngleBetween(rig.x, 0.0f), 0.0f, 1e-2f);
        EXPECT_NEAR(AngleBetween(s.pivot->transform().localEulerAngles().x, 0.0f), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(s.rig->transform().position().y, 0.5f);
        EXPECT_TRUE(FieldOf(*s.handler, "isFocusing").get<bool>());
        EXPECT_FLOAT_EQ(F(*s.handler, "yawAngle"), 30.0f);  // a focus keeps the look
        EXPECT_FLOAT_EQ(F(*s.handler, "pitchAngle"), 20.0f);
        EXPECT_LT(s.camera->fieldOfView, 60.0f);  // the zoom's first step ran at once
    }
}

TEST(CameraHandler, TheNextStepsUndoTheFocusTurnAndDrawTheRigBackDown) {
    RigScene s([](CameraHandler& h) {
        h.yawRotationSpeed = 1.0f;
        h.followSpeed = 10.0f;
    });
    s.handler->targetTransform = &s.Target({0.0f, 0.0f, 0.0f})->transform();
    s.handler->HandleRotation(1.0f, 30.0f, 0.0f);
    s.handler->FocusOn(&s.Target({5.0f, 0.0f, 0.0f})->transform());
    ASSERT_NEAR(AngleBetween(s.RigYaw(), 90.0f), 0.0f, 1e-2f);
    // Even zero input writes the stored yaw of 30 back to the rig, over the focus's 90. A focus
    // therefore lasts only as long as nobody calls the rotation step.
    s.handler->HandleRotation(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(AngleBetween(s.RigYaw(), 30.0f), 0.0f, 1e-2f);
    s.handler->FollowTarget(1.0f / 60.0f);
    const float y = s.rig->transform().position().y;
    // The target sits at height 0 and the focus had raised the rig to 0.5, so a single smoothed
    // step lands somewhere between the two.
    EXPECT_LT(y, 0.5f);
    EXPECT_GT(y, 0.0f);
}

TEST(CameraHandler, FocusTwiceRisesTwiceAndAReleaseWithoutFocusStillLowers) {
    {
        RigScene s;
        engine::Transform& target = s.Target({0.0f, 0.0f, 5.0f})->transform();
        s.handler->FocusOn(&target);
        // FocusOn adds 0.5 on every call without asking whether a focus is already on, so two
        // calls reach 1.0. One release takes back 0.5 and clears the flag, leaving the rig raised;
        // callers have to pair the calls.
        s.handler->FocusOn(&target);
        EXPECT_FLOAT_EQ(s.rig->transform().position().y, 1.0f);
        s.handler->ReleaseFocus();
        EXPECT_FLOAT_EQ(s.rig->transform().position().y, 0.5f);
        EXPECT_FALSE(FieldOf(*s.handler, "isFocusing").get<bool>());
    }
    RigScene s;
    // With no focus before it, the release still takes 0.5 off, from 0 to -0.5.
    s.handler->ReleaseFocus();
    EXPECT_FLOAT_EQ(s.rig->transform().position().y, -0.5f);
    // The zoom back out started: at its rest value it still takes one step up first.
    EXPECT_GT(s.camera->fieldOfView, 60.0f);
    s.game.Frames(1);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 60.0f);
}

TEST(CameraHandler, AQuickReleaseWinsOverTheZoomInAndClearsTheFocusAtRest) {
    RigScene s;
    s.handler->FocusOn(&s.Target({0.0f, 0.0f, 5.0f})->transform());
    // Enough frames to bring the field of view under 55, yet with the zoom-in still able to run
    // on, so the release has something to overrule.
    s.game.Frames(5);
    ASSERT_LT(s.camera->fieldOfView, 55.0f);
    s.handler->ReleaseFocus();
    // Set again, as the driver would see it between the release and the zoom's end.
    s.handler->isFocusing = true;
    float last = s.camera->fieldOfView;
    int frames = 0;
    // Runs until no routine is left. The cap of 40 frames turns a zoom that never ends into a
    // failed check instead of a hang.
    while (s.game->routines.Count() > 0 && frames < 40) {
        s.game.Frames(1);
        ++frames;
        // The frame that ends the zoom sets the rest value of 60, which can lie below the step
        // before it, since the zoom passes 60 before it settles. That frame must not be held to
        // the rising check.
        if (s.game->routines.Count() == 0) break;
        EXPECT_GT(s.camera->fieldOfView, last) << "the zoom-in no longer pulls against it";
        last = s.camera->fieldOfView;
    }
    EXPECT_LT(frames, 40);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 60.0f);
    // The flag was set by hand after the release, so it can be false here only because the end of
    // the zoom cleared it as well.
    EXPECT_FALSE(s.handler->isFocusing);
    EXPECT_EQ(s.game->routines.Count(), 0u);
}

TEST(CameraHandler, AMissingPieceLogsOneLineAndChangesNothing) {
    struct Case {
        const char* what;
        bool effects;
        std::function<void(RigScene&)> unwire;
        std::function<void(RigScene&)> call;
        bool perFrame;  // said once however often it is called
    };
    const Case cases[] = {
        {"follow without a target", true, [](RigScene&) {},
         [](RigScene& s) { s.handler->FollowTarget(0.1f); }, true},
        {"rotation without a pivot", true,
         [](RigScene& s) { s.handler->camPivotTransform = nullptr; },
         [](RigScene& s) { s.handler->HandleRotation(1.0f, 10.0f, 10.0f); }, true},
        {"collision without a camera", true, [](RigScene& s) { s.handler->camTransform = nullptr; },
         [](RigScene& s) { s.handler->HandleCameraCollision(0.1f); }, true},
        {"collision without a pivot", true,
         [](RigScene& s) { s.handler->camPivotTransform = nullptr; },
         [](RigScene& s) { s.handler->HandleCameraCollision(0.1f); }, true},
        {"focus on nothing", true, [](RigScene&) {},
         [](RigScene& s) { s.handler->FocusOn(nullptr); }, false},
        {"focus without a pivot", true, [](RigScene& s) { s.handler->camPivotTransform = nullptr; },
         [](RigScene& s) {
             s.handler->FocusOn(&s.Target({0.0f, 0.0f, 5.0f})->transform());
         },
         false},
        {"focus without camera effects", false, [](RigScene&) {},
         [](RigScene& s) {
             // The target stands to the side on purpose: a rig that turned before noticing the
             // missing effects would show a yaw of 90, whereas a target straight ahead would leave
             // the yaw at 0 and hide the mistake.
             s.handler->FocusOn(&s.Target({5.0f, 0.0f, 0.0f})->transform());
         },
         false},
        {"release without camera effects", false, [](RigScene&) {},
         [](RigScene& s) { s.handler->ReleaseFocus(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigScene s(
            [](CameraHandler& h) {
                h.yawRotationSpeed = h.pitchRotationSpeed = 1.0f;
                h.maxPitchAngle = 45.0f;
            },
            {0.0f, 0.0f, -4.0f}, c.effects);
        // Off its rest position of -4, so a collision step that ran in spite of the missing piece
        // would move it back within its 0.1 s and be noticed below.
        s.boom->transform().localPosition.z = -3.0f;
        // The piece is taken away after the rig has woken and its log was emptied, so the one line
        // counted next comes from the call and not from the start-up.
        c.unwire(s);
        c.call(s);
        const auto lines = s.game.Log();
        // Must be an ASSERT: the next check reads lines[0], which does not exist when nothing was
        // logged.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(testing_support::Contains(lines, "CameraHandler on 'Rig'")) << lines[0];
        c.call(s);
        // A step meant to run every frame stays quiet on its second call, so it cannot flood the
        // log. A focus or release is a single event and reports each time.
        EXPECT_EQ(s.game.Log().size(), c.perFrame ? 0u : 1u);
        // The piece has to be checked before anything moves: a focus that raised the rig first
        // would leave it at 0.5, and a release at -0.5.
        EXPECT_EQ(s.rig->transform().position(), glm::vec3(0.0f));
        EXPECT_NEAR(AngleBetween(s.RigYaw(), 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(AngleBetween(s.pivot->transform().localEulerAngles().x, 0.0f), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(s.boom->transform().localPosition.z, -3.0f);
        EXPECT_FALSE(s.handler->isFocusing);
        EXPECT_EQ(F(*s.handler, "yawAngle"), 0.0f);
    }
}

}  // namespace

// The first-person controller on a body standing on a floor: look from drags,
// sprint stamina and its bar, zoom, crouch, the double jump near the ground
// and the head bob, driven through injected keys and touches.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/player/CameraTouchRotator.h"
#include "game/player/FirstPersonController.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::FirstPersonController;
using engine::KeyCode;
using testing_support::FieldOf;
using testing_support::TestEngine;

const glm::vec2 kLookPoint{1400.0f, 500.0f};  // inside the look area (right half)

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = testing_support::SpawnObject(name);
    o->transform().SetParent(&parent->transform(), false);
    return o;
}

engine::Image* BarPart(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = Child(parent, name);
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Image>();
}

// A floor, a look area, a joystick (pushed by W A S D) and the player: body,
// joint, camera, crosshair and the sprint bar in its group.
struct Rig {
    template <class Setup>
    explicit Rig(Setup setup) : engine(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(engine->Start());
        engine::GameObject* floor = testing_support::SpawnObject("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size = {50.0f, 1.0f, 50.0f};

        engine::GameObject* canvas = testing_support::SpawnObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* area = Child(canvas, "LookArea");
        auto* rect = area->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0.5f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
        area->AddComponent<encore::CameraTouchRotator>();
        engine::GameObject* stick = Child(canvas, "Joystick");
        stick->AddComponent<engine::RectTransform>()->anchoredPosition = {-700.0f, -300.0f};
        stick->AddComponent<engine::Joystick>();

        player = testing_support::SpawnObject("Player");
        player->transform().SetPosition({0.0f, 1.0f, 0.0f});
        player->SetActive(false);  // wakes once everything below is wired
        body = player->AddComponent<engine::Rigidbody>();
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
        player->AddComponent<engine::CapsuleCollider>();
        // A collider of the body's own right below the probe's start: the probe
        // must look past it to the floor.
        engine::GameObject* feet = Child(player, "Feet");
        feet->transform().localPosition = {0.0f, -0.8f, 0.0f};
        feet->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        joint = &Child(player, "Joint")->transform();
        joint->localPosition = {0.0f, 0.6f, 0.0f};
        engine::GameObject* cam = Child(&joint->gameObject(), "Camera");
        camera = cam->AddComponent<engine::Camera>();
        engine::GameObject* hud = Child(player, "Hud");
        crosshair = BarPart(hud, "Crosshair");
        engine::GameObject* bar = Child(hud, "Bar");
        group = bar->AddComponent<engine::CanvasGroup>();
        barBG = BarPart(bar, "BarBG");
        barFill = BarPart(bar, "BarFill");

        fpc = player->AddComponent<FirstPersonController>();
        fpc->playerCamera = camera;
        fpc->joint = joint;
        fpc->sprintBarBG = barBG;
        fpc->sprintBar = barFill;
        setup(*fpc);
        player->SetActive(true);
        input = engine::InputSystem::Current();
        Frames(30);  // the body settles on the floor
    }
    Rig() : Rig([](FirstPersonController&) {}) {}

    void Frames(int n) { engine.Frames(n); }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    void Down(KeyCode k) { input->InjectKeyDown(k); }
    void Up(KeyCode k) { input->InjectKeyUp(k); }
    // Presses a key for one frame.
    void Tap(KeyCode k) {
        Down(k);
        Frames(1);
        Up(k);
        Frames(1);
    }
    // One frame of finger movement in the look area, then a frame at rest, so
    // the move is applied exactly once whatever order the two components run in.
    void Drag(glm::vec2 by) {
        input->InjectDown(0, kLookPoint);
        Frames(1);
        input->InjectMove(0, kLookPoint + by);
        Frames(2);
        input->InjectUp(0);
        Frames(2);
    }
    float F(const char* field) const { return FieldOf(*fpc, field).get<float>(); }
    bool B(const char* field) const { return FieldOf(*fpc, field).get<bool>(); }

    TestEngine engine;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Transform* joint = nullptr;
    engine::Camera* camera = nullptr;
    engine::Image* crosshair = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* barBG = nullptr;
    engine::Image* barFill = nullptr;
    FirstPersonController* fpc = nullptr;
    engine::InputSystem* input = nullptr;
};

float SignedAngle(float degrees) {
    return std::remainder(degrees, 360.0f);
}

struct PitchCase {
    float dragY;
    bool invert;
    float pitch;
};

TEST(FirstPersonController, PitchFollowsTheDragWithinTheLimitAndItsSense) {
    const PitchCase cases[] = {{10.0f, false, -10.0f},
                               {10.0f, true, 10.0f},
                               {80.0f, false, -50.0f},
                               {-80.0f, false, 50.0f}};
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dragY << " invert " << c.invert);
        bool invert = c.invert;
        Rig rig([invert](FirstPersonController& f) { f.invertCamera = invert; });
        rig.Drag({0.0f, c.dragY});
        EXPECT_NEAR(rig.F("pitchAngle"), c.pitch, 1e-3f);
        EXPECT_NEAR(SignedAngle(rig.camera->transform().localEulerAngles().x), c.pitch, 1e-2f);
    }
}

TEST(FirstPersonController, YawAddsToTheBodysOwnYawAndDropsTiltAndRoll) {
    Rig rig;
    rig.player->transform().SetLocalEulerAngles({20.0f, 30.0f, 15.0f});
    rig.Drag({12.0f, 0.0f});  // one pixel, one degree
    const glm::vec3 e = rig.player->transform().localEulerAngles();
    EXPECT_NEAR(SignedAngle(e.y), 42.0f, 1e-2f);
    EXPECT_NEAR(SignedAngle(e.x), 0.0f, 1e-2f);
    EXPECT_NEAR(SignedAngle(e.z), 0.0f, 1e-2f);
}

TEST(FirstPersonController, SprintDrainsThenCoolsDownWhileRefillingThenResumes) {
    Rig rig([](FirstPersonController& f) { f.sprintDuration = 1.0f; });
    rig.Down(KeyCode::LeftShift);
    rig.Frames(2);
    EXPECT_FALSE(rig.B("sprinting"));  // standing still: no change, no sprint
    EXPECT_FLOAT_EQ(rig.F("sprintTimeLeft"), 1.0f);
    rig.Down(KeyCode::D);
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.B("sprinting"));
    EXPECT_LT(rig.F("sprintTimeLeft"), 0.6f);
    EXPECT_FLOAT_EQ(rig.barFill->transform().localScale.x, rig.F("sprintTimeLeft"));
    rig.Seconds(0.55f);
    EXPECT_FALSE(rig.B("sprinting"));
    EXPECT_TRUE(rig.B("sprintCoolingDown"));
    const float refilled = rig.F("sprintTimeLeft");
    rig.Seconds(0.25f);  // still cooling down: refills, no sprint though the key is held
    EXPECT_FALSE(rig.B("sprinting"));
    EXPECT_NEAR(rig.F("sprintTimeLeft") - refilled, 0.25f, 0.02f);
    rig.Seconds(0.35f);
    EXPECT_FALSE(rig.B("sprintCoolingDown"));
    EXPECT_FLOAT_EQ(rig.F("sprintCooldown"), 0.5f);  // restored from the copy
    EXPECT_TRUE(rig.B("sprinting"));
}

// A body resting on the floor keeps a trace of velocity from the solver; that
// is no push. Standing still with the sprint key held starts no sprint and
// leaves the time full, and a sprint under way stays one in the same stance.
TEST(FirstPersonController, AtRestTheSolversResidueStartsNoSprintAndEndsNone) {
    Rig rig;
    auto standWithResidue = [&rig](int frames) {
        for (int i = 0; i < frames; ++i) {
            const glm::vec3 v = rig.body->velocity();
            rig.body->SetVelocity({2.7e-8f, v.y, -5.6e-11f});
            rig.Frames(1);
        }
    };
    rig.Down(KeyCode::LeftShift);
    standWithResidue(60);
    EXPECT_FALSE(rig.B("sprinting"));
    EXPECT_FLOAT_EQ(rig.F("sprintTimeLeft"), 5.0f);
    EXPECT_FALSE(rig.B("walking"));

    rig.Down(KeyCode::D);
    rig.Seconds(0.5f);
    ASSERT_TRUE(rig.B("sprinting"));
    rig.Up(KeyCode::D);
    rig.Frames(3);  // the stick let go: the body stops within a step or two
    const float left = rig.F("sprintTimeLeft");
    standWithResidue(30);
    EXPECT_TRUE(rig.B("sprinting"));
    EXPECT_NEAR(left - rig.F("sprintTimeLeft"), 0.5f, 0.02f);
}

TEST(FirstPersonController, ReleasingEarlyStartsNoCooldownAndRefillsFromThere) {
    Rig rig;
    rig.Down(KeyCode::LeftShift);
    rig.Down(KeyCode::D);
    rig.Seconds(2.0f);
    rig.Up(KeyCode::LeftShift);
    rig.Frames(2);
    EXPECT_FALSE(rig.B("sprinting"));
    EXPECT_FALSE(rig.B("sprintCoolingDown"));
    const float left = rig.F("sprintTimeLeft");
    EXPECT_GT(left, 2.5f);
    EXPECT_LT(left, 3.5f);
    rig.Seconds(1.0f);
    EXPECT_NEAR(rig.F("sprintTimeLeft") - left, 1.0f, 0.02f);
}

TEST(FirstPersonController, UnlimitedSprintNeverDrainsAndLeavesTheBar) {
    Rig rig([](FirstPersonController& f) { f.unlimitedSprint = true; });
    EXPECT_FLOAT_EQ(rig.F("sprintCooldownStart"), 0.0f);
    rig.Down(KeyCode::LeftShift);
    rig.Down(KeyCode::D);
    rig.Frames(2);
    const float left = rig.F("sprintTimeLeft");
    EXPECT_GT(left, 0.0f);
    rig.Seconds(6.0f);
    EXPECT_TRUE(rig.B("sprinting"));
    EXPECT_FLOAT_EQ(rig.F("sprintTimeLeft"), left);
    EXPECT_FLOAT_EQ(rig.barFill->transform().localScale.x, 1.0f);
    EXPECT_NEAR(rig.camera->fieldOfView, 80.0f, 0.1f);
}

TEST(FirstPersonController, ZoomTogglesOrFollowsTheKeyAndSprintCancelsIt) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "hold" : "toggle");
        Rig rig([hold](FirstPersonController& f) { f.holdToZoom = hold; });
        rig.Down(KeyCode::Mouse1);
        rig.Seconds(1.5f);
        EXPECT_TRUE(rig.B("zoomed"));
        EXPECT_NEAR(rig.camera->fieldOfView, 30.0f, 0.1f);
        rig.Up(KeyCode::Mouse1);
        rig.Frames(2);
        EXPECT_EQ(rig.B("zoomed"), !hold);  // a toggle stays on when the key goes up
        if (!hold) rig.Tap(KeyCode::Mouse1);
        EXPECT_FALSE(rig.B("zoomed"));
        rig.Seconds(1.5f);
        EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 0.1f);
    }
    Rig rig;
    rig.Tap(KeyCode::Mouse1);
    ASSERT_TRUE(rig.B("zoomed"));
    rig.Down(KeyCode::LeftShift);
    rig.Down(KeyCode::D);
    rig.Frames(3);
    EXPECT_FALSE(rig.B("zoomed"));
    rig.Tap(KeyCode::Mouse1);  // ignored while sprinting
    EXPECT_FALSE(rig.B("zoomed"));
    rig.Seconds(1.0f);
    EXPECT_NEAR(rig.camera->fieldOfView, 80.0f, 0.1f);
}

TEST(FirstPersonController, CrouchScalesTheBodyAndSlowsTheWalk) {
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "hold" : "toggle");
        Rig rig([hold](FirstPersonController& f) { f.holdToCrouch = hold; });
        const glm::vec3 standing = rig.player->transform().localScale;
        rig.Down(KeyCode::LeftControl);
        rig.Frames(1);
        EXPECT_FLOAT_EQ(rig.player->transform().localScale.y, 0.75f);
        EXPECT_FLOAT_EQ(rig.fpc->walkSpeed, 2.5f);
        rig.Up(KeyCode::LeftControl);
        rig.Frames(1);
        EXPECT_EQ(rig.B("crouched"), !hold);
        if (!hold) rig.Tap(KeyCode::LeftControl);
        EXPECT_EQ(rig.player->transform().localScale, standing);
        EXPECT_FLOAT_EQ(rig.fpc->walkSpeed, 5.0f);
    }
}

TEST(FirstPersonController, ASecondPressWithinTheProbesReachJumpsAgain) {
    Rig rig;
    ASSERT_TRUE(rig.B("grounded"));
    const float mass = rig.body->mass;
    rig.Tap(KeyCode::Space);
    const float once = rig.body->velocity().y;
    EXPECT_GT(once, 0.5f * 5.0f / mass);
    EXPECT_TRUE(rig.B("grounded"));  // still within reach of the floor
    rig.Tap(KeyCode::Space);
    EXPECT_GT(rig.body->velocity().y, once + 0.5f * 5.0f / mass);
    rig.Seconds(0.4f);  // high in the air now: the probe misses, not the own collider
    EXPECT_FALSE(rig.B("grounded"));
    const float rising = rig.body->velocity().y;
    rig.Tap(KeyCode::Space);
    EXPECT_LT(rig.body->velocity().y, rising);
}

struct BobCase {
    const char* name;
    KeyCode extra;  // held with the sideways push
    float rate;     // radians per second
};

TEST(FirstPersonController, TheHeadBobsAtTheWalkSprintOrCrouchPeriod) {
    const BobCase cases[] = {{"walk", KeyCode::None, 10.0f},
                             {"sprint", KeyCode::LeftShift, 17.0f},
                             {"crouch", KeyCode::LeftControl, 5.0f}};
    for (const BobCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.extra != KeyCode::None) rig.Down(c.extra);
        rig.Down(KeyCode::D);
        rig.Frames(5);
        const float before = rig.F("bobTimer");
        rig.Frames(30);
        EXPECT_NEAR((rig.F("bobTimer") - before) / 0.5f, c.rate, 1e-3f * c.rate);
        const float phase = std::sin(rig.F("bobTimer"));
        EXPECT_NEAR(rig.joint->localPosition.x, 0.15f * phase, 1e-4f);
        EXPECT_NEAR(rig.joint->localPosition.y, 0.6f + 0.05f * phase, 1e-4f);
    }
    Rig rig;
    rig.Down(KeyCode::D);
    rig.Frames(10);
    rig.Up(KeyCode::D);
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.F("bobTimer"), 0.0f);
    EXPECT_NEAR(rig.joint->localPosition.y, 0.6f, 1e-3f);
}

TEST(FirstPersonController, TheBarFadesInWhileSprintingHoldsWhileRefillingAndFadesWhenFull) {
    Rig rig;
    EXPECT_EQ(rig.group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(rig.F("sprintBarPixelWidth"), 0.3f * 1920.0f);
    EXPECT_FLOAT_EQ(rig.barFill->GetComponent<engine::RectTransform>()->sizeDelta.y,
                    0.015f * 1080.0f - 2.0f);
    rig.Down(KeyCode::LeftShift);
    rig.Down(KeyCode::D);
    rig.Frames(6);
    const float shown = rig.group->alpha();
    EXPECT_GT(shown, 0.0f);
    EXPECT_LT(shown, 1.0f);
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.group->alpha(), 1.0f);
    rig.Up(KeyCode::LeftShift);
    rig.Seconds(0.5f);  // refilling: the bar keeps its opacity
    EXPECT_EQ(rig.group->alpha(), 1.0f);
    for (int i = 0; i < 120 && rig.group->alpha() == 1.0f; ++i)
        rig.Frames(1);
    ASSERT_LT(rig.group->alpha(), 1.0f);  // full again: fades out at 3 per second
    const float fading = rig.group->alpha();
    rig.Frames(10);
    const float step = engine::Time().fixedDeltaTime;
    EXPECT_NEAR(fading - rig.group->alpha(), 3.0f * 10.0f / 60.0f, 3.0f * step + 1e-3f);
    rig.Seconds(0.5f);
    EXPECT_EQ(rig.group->alpha(), 0.0f);
    EXPECT_TRUE(rig.crosshair->gameObject().activeSelf());
}

TEST(FirstPersonController, AShownPanelTakesTheKeysFromThePlayer) {
    engine::GameObject* panel = nullptr;
    Rig rig([&panel](FirstPersonController& f) {
        panel = testing_support::SpawnObject("Panel");
        f.keyBlockers.push_back(engine::Ref<engine::GameObject>(panel));
    });
    const glm::vec3 start = rig.player->transform().position();
    const float walk = rig.fpc->walkSpeed;
    // Every key of the body, held or tapped under the panel, does nothing.
    rig.Down(KeyCode::W);
    rig.Down(KeyCode::RightArrow);
    rig.Down(KeyCode::LeftShift);
    rig.Frames(1);
    rig.Tap(KeyCode::Space);
    rig.Down(KeyCode::LeftControl);
    rig.Seconds(0.5f);
    EXPECT_NEAR(glm::distance(rig.player->transform().position(), start), 0.0f, 0.01f);
    EXPECT_NEAR(rig.body->velocity().y, 0.0f, 0.05f);
    EXPECT_FALSE(rig.B("sprinting"));
    EXPECT_FALSE(rig.B("crouched"));
    EXPECT_FALSE(rig.B("walking"));
    EXPECT_EQ(rig.fpc->walkSpeed, walk);

    // Gone, the keys held still walk: no press is needed again.
    rig.Up(KeyCode::LeftControl);
    panel->SetActive(false);
    rig.Seconds(0.5f);
    EXPECT_GT(glm::distance(rig.player->transform().position(), start), 1.0f);
    EXPECT_TRUE(rig.B("sprinting"));

    // A crouch held when the panel comes up stands on its release there.
    rig.Up(KeyCode::LeftShift);
    rig.Down(KeyCode::LeftControl);
    rig.Frames(1);
    EXPECT_TRUE(rig.B("crouched"));
    panel->SetActive(true);
    rig.Up(KeyCode::LeftControl);
    rig.Frames(1);
    EXPECT_FALSE(rig.B("crouched"));
    EXPECT_EQ(rig.fpc->walkSpeed, walk);
}

TEST(FirstPersonController, TheLevelsPlayerComesWiredAndUpright) {
    TestEngine engine(TestEngine::GameAssets());
    ASSERT_TRUE(engine->Start());
    engine.Frames(1);  // the boot scene moves on to the menu
    encore::DataManager::Instance()->gameDataSave.isTutorialFinished = true;  // the HUD shows
    ASSERT_TRUE(engine->scenes.LoadSceneNow(engine->scenes.BuildIndexOf("Level")));
    engine.Frames(2);
    engine::GameObject* player = engine::FindByPath("Player");
    ASSERT_NE(player, nullptr);
    auto* fpc = player->GetComponent<FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    auto* body = player->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    ASSERT_TRUE(fpc->playerCamera && fpc->joint && fpc->sprintBarBG && fpc->sprintBar);
    EXPECT_EQ(fpc->playerCamera->gameObject().transform().parent(), fpc->joint.Get());
    EXPECT_EQ(engine::Camera::main(), fpc->playerCamera.Get());
    EXPECT_EQ(FieldOf(*fpc, "crosshairGraphic"), "Player/Hud/Crosshair");
    EXPECT_EQ(FieldOf(*fpc, "sprintBarGroup"), "Player/Hud/SprintBar");
    EXPECT_EQ(FieldOf(*fpc, "rigidBody"), "Player");
    EXPECT_EQ(FieldOf(*fpc, "joystick"), "Canvas/Joystick");
    EXPECT_EQ(FieldOf(*fpc, "lookInput"), "Canvas/LookArea");
    EXPECT_NE(fpc->playerCamera->GetComponent<encore::PlayerManager>(), nullptr);
    // Standing on the floor, not sinking or floating, after a second of physics.
    engine.Frames(60);
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.05f);
    EXPECT_TRUE(FieldOf(*fpc, "grounded").get<bool>());
}

}  // namespace

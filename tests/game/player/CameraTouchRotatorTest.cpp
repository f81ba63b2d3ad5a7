// Touch look: which touch turns the view, how its movement becomes the two
// per-frame deltas, the smoothing against the frame time, and the player's
// sensitivity and invert settings.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/player/CameraTouchRotator.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::CameraTouchRotator;
using testing_support::TestEngine;

// A look area over the right half of a 1920x1080 screen (or from `left`).
struct LookArea {
    explicit LookArea(float left = 0.5f) : engine(TestEngine::Fixture("game-stage")) {
        EXPECT_TRUE(engine->Start());
        engine::GameObject* canvas = testing_support::SpawnObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* area = testing_support::SpawnObject("LookArea");
        area->transform().SetParent(&canvas->transform(), false);
        auto* rect = area->AddComponent<engine::RectTransform>();
        rect->anchorMin = {left, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
        rotator = area->AddComponent<CameraTouchRotator>();
        input = engine::InputSystem::Current();
        this->canvas = canvas;
    }
    void Frame() { engine.Frames(1); }
    float H() const { return rotator->horizontalDelta(); }
    float V() const { return rotator->verticalDelta(); }

    TestEngine engine;
    CameraTouchRotator* rotator = nullptr;
    engine::InputSystem* input = nullptr;
    engine::GameObject* canvas = nullptr;
};

const glm::vec2 kInside{1400.0f, 500.0f};
const glm::vec2 kOutside{300.0f, 300.0f};  // where the joystick sits

TEST(CameraTouchRotator, ADragInsideGivesItsMovementTimesSensitivity) {
    LookArea a;
    a.input->InjectDown(0, kInside);
    a.Frame();
    EXPECT_EQ(a.H(), 0.0f);  // the touch began: no movement counts yet
    a.input->InjectMove(0, kInside + glm::vec2(10.0f, -4.0f));
    a.Frame();
    EXPECT_FLOAT_EQ(a.H(), 5.0f);  // 60 fps: t is 1, no smoothing
    EXPECT_FLOAT_EQ(a.V(), -2.0f);
    a.Frame();  // the finger rests: stationary gives 0
    EXPECT_FLOAT_EQ(a.H(), 0.0f);
    a.input->InjectUp(0);
    a.Frame();
    a.Frame();
    EXPECT_EQ(a.H(), 0.0f);
    EXPECT_EQ(a.V(), 0.0f);
}

struct SmoothingCase {
    float timeScale;  // against the fixed 1/60 s frame: 0.6 gives 10 ms, 0.3 gives 5 ms
    float expected;   // horizontal delta after one 10 px move from a delta of 0
};

class Smoothing : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(Smoothing, FollowsTheRawDragByTheFrameTime) {
    LookArea a;
    a.input->InjectDown(0, kInside);
    a.Frame();
    a.engine->time.timeScale = GetParam().timeScale;
    a.Frame();  // the new scale now sets the frame time
    a.input->InjectMove(0, kInside + glm::vec2(10.0f, 0.0f));
    a.Frame();
    EXPECT_NEAR(a.H(), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Smoothing,
                         ::testing::Values(SmoothingCase{1.0f, 5.0f},    // 16.7 ms: t = 1
                                           SmoothingCase{0.6f, 5.0f},    // 10 ms: t = 1
                                           SmoothingCase{0.3f, 2.5f},    // 5 ms: t = 0.5
                                           SmoothingCase{0.0f, 0.0f}));  // paused: nothing

TEST(CameraTouchRotator, ThePlayersSettingsScaleAndInvertTheDragFromTheNextFrame) {
    struct Case {
        float sensitivity;
        bool invert;
        float h, v;  // the deltas of a (10, -4) px move at the designed 0.5 per pixel
    };
    const Case cases[] = {
        {1.0f, false, 5.0f, -2.0f},   {0.5f, false, 2.5f, -1.0f},   {2.0f, true, 10.0f, 4.0f},
        {0.2f, true, 1.0f, 0.4f},     {0.05f, false, 0.25f, -0.1f},  // the slowest offered
        {0.01f, false, 0.25f, -0.1f},                                // below the range: the slowest
        {9.0f, false, 10.0f, -4.0f},  // beyond the range: the fastest the settings offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        LookArea a;  // its stage carries the data manager
        encore::DataManager* data = encore::DataManager::Instance();
        ASSERT_NE(data, nullptr);
        a.input->InjectDown(0, kInside);
        a.Frame();
        a.input->InjectMove(0, kInside + glm::vec2(10.0f, -4.0f));
        a.Frame();
        EXPECT_FLOAT_EQ(a.H(), 5.0f) << "the defaults are the designed look";
        EXPECT_FLOAT_EQ(a.V(), -2.0f);
        data->settings.lookSensitivity = c.sensitivity;
        data->settings.invertLook = c.invert;
        a.input->InjectMove(0, kInside + glm::vec2(20.0f, -8.0f));
        a.Frame();
        EXPECT_FLOAT_EQ(a.H(), c.h);
        EXPECT_FLOAT_EQ(a.V(), c.v);
    }
}

TEST(CameraTouchRotator, APausedGameTurnsNothingWhileTheFingerStays) {
    LookArea a;
    a.input->InjectDown(0, kInside);
    a.Frame();
    a.input->InjectMove(0, kInside + glm::vec2(8.0f, 6.0f));
    a.Frame();
    ASSERT_FLOAT_EQ(a.H(), 4.0f);
    a.engine->time.timeScale = 0.0f;
    a.Frame();  // the finger rests on the area: the last drag must not go on turning
    EXPECT_EQ(a.H(), 0.0f);
    EXPECT_EQ(a.V(), 0.0f);
    a.input->InjectMove(0, kInside + glm::vec2(30.0f, 6.0f));
    a.Frame();
    EXPECT_EQ(a.H(), 0.0f);
    a.engine->time.timeScale = 1.0f;
    a.Frame();  // the new scale sets the next frame's time
    a.input->InjectMove(0, kInside + glm::vec2(40.0f, 6.0f));
    a.Frame();
    EXPECT_FLOAT_EQ(a.H(), 5.0f);  // running again, the drag turns the view again
}

TEST(CameraTouchRotator, TheFirstTouchInsideDecides) {
    LookArea a;
    a.input->InjectDown(0, kOutside);  // a thumb on the joystick
    a.input->InjectDown(1, kInside);
    a.input->InjectDown(2, kInside + glm::vec2(100.0f, 0.0f));
    a.Frame();
    a.input->InjectMove(0, kOutside + glm::vec2(50.0f, 0.0f));
    a.input->InjectMove(1, kInside + glm::vec2(6.0f, 0.0f));
    a.input->InjectMove(2, kInside + glm::vec2(140.0f, 0.0f));
    a.Frame();
    EXPECT_FLOAT_EQ(a.H(), 3.0f);  // touch 1, not the joystick's nor touch 2's
    a.input->InjectMove(2, kInside + glm::vec2(180.0f, 0.0f));
    a.Frame();  // touch 1 rests and still decides: back to 0
    EXPECT_FLOAT_EQ(a.H(), 0.0f);
}

// Over a look area that covers the whole screen, a finger that goes down on a
// control (here a button where the stick would be) is the control's and never
// turns the view, wherever it slides; one that went down on the area itself
// keeps turning the view across the control.
TEST(CameraTouchRotator, AFingerThatWentDownOnAControlIsNotALookFinger) {
    LookArea a(0.0f);
    engine::GameObject* button = testing_support::SpawnObject("Button");
    button->transform().SetParent(&a.canvas->transform(), false);
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->anchoredPosition = kOutside;
    rect->sizeDelta = {200.0f, 200.0f};
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    a.Frame();

    a.input->InjectDown(0, kOutside);
    a.input->InjectDown(1, kInside);
    a.Frame();
    a.input->InjectMove(0, kOutside + glm::vec2(400.0f, 0.0f));  // slides off the button
    a.input->InjectMove(1, kInside + glm::vec2(6.0f, 0.0f));
    a.Frame();
    EXPECT_FLOAT_EQ(a.H(), 3.0f);  // touch 1 decides: touch 0 is the button's
    a.input->InjectUp(1);
    a.Frame();
    a.input->InjectMove(0, kOutside + glm::vec2(500.0f, 0.0f));
    a.Frame();
    EXPECT_EQ(a.H(), 0.0f);  // the button's finger alone turns nothing
    a.input->InjectUp(0);
    a.Frame();
    a.Frame();

    a.input->InjectDown(2, kOutside + glm::vec2(300.0f, 0.0f));
    a.Frame();
    a.input->InjectMove(2, kOutside + glm::vec2(10.0f, 0.0f));  // onto the button
    a.Frame();
    EXPECT_FLOAT_EQ(a.H(), -145.0f);
}

TEST(CameraTouchRotator, TouchesOnlyOutsideGiveZeroAtOnce) {
    LookArea a;
    a.input->InjectDown(0, kInside);
    a.Frame();
    a.input->InjectMove(0, kInside + glm::vec2(10.0f, 10.0f));
    a.Frame();
    ASSERT_NE(a.H(), 0.0f);
    a.input->InjectUp(0);
    a.input->InjectDown(1, kOutside);
    a.Frame();
    a.input->InjectMove(1, kOutside + glm::vec2(20.0f, 0.0f));
    a.Frame();
    EXPECT_EQ(a.H(), 0.0f);
    EXPECT_EQ(a.V(), 0.0f);
}

TEST(CameraTouchRotator, ResetClearsBothDeltasAtOnce) {
    LookArea a;
    a.input->InjectDown(0, kInside);
    a.Frame();
    a.input->InjectMove(0, kInside + glm::vec2(10.0f, 10.0f));
    a.Frame();
    a.rotator->Reset();
    EXPECT_EQ(a.H(), 0.0f);
    EXPECT_EQ(a.V(), 0.0f);
}

}  // namespace

// The on-screen stick: axes from where the finger is (dead zone, clamped to
// the base's radius, 0 on release), the knob following it, W A S D and the
// arrows pushing the same axes, and `joystick X Y` holding a finger there.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

// A 200x200 base at the screen's centre (960, 540): radius 100 pixels.
const RectSettings kBase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}};
const RectSettings kKnob{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}};
constexpr float kEps = 1e-4f;

class JoystickTest : public ::testing::Test {
  protected:
    JoystickTest() {
        engine::RegisterAutomationCommands(*game, commands);
        game->app.screenWidth = 1920;
        game->app.screenHeight = 1080;
        engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
        engine::RectTransform& base = AddElement(*game, "Stick", canvas, kBase);
        base.gameObject().AddComponent<engine::Image>();
        knob = &AddElement(*game, "Knob", base.gameObject(), kKnob);
        knob->gameObject().AddComponent<engine::Image>();
        stick = base.gameObject().AddComponent<engine::Joystick>();
        stick->knob = engine::Ref<engine::RectTransform>(knob);
    }
    void Run(const std::string& command, const std::string& args) {
        commands.at(command)(args);
        game.Frames(1);
    }
    /// A finger down at the centre, then dragged by `offset`.
    void Drag(glm::vec2 offset) {
        Run("touch", "down 0 960 540");
        Run("touch", fmt::format("move 0 {} {}", 960 + offset.x, 540 + offset.y));
    }

    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
    engine::Joystick* stick = nullptr;
    engine::RectTransform* knob = nullptr;
};

TEST_F(JoystickTest, AxesFollowTheFingerWithinTheRadius) {
    struct Case {
        glm::vec2 offset, axes, knobAt;
    };
    const std::vector<Case> cases = {
        {{50, 0}, {0.5f, 0}, {50, 0}},
        {{0, -80}, {0, -0.8f}, {0, -80}},
        {{30, 60}, {0.3f, 0.6f}, {30, 60}},
        {{5, -8}, {0, 0}, {5, -8}},     // inside the dead zone
        {{5, 40}, {0, 0.4f}, {5, 40}},  // one axis in it
        {{300, 0}, {1, 0}, {100, 0}},   // beyond the radius
        {{-300, 400}, {-0.6f, 0.8f}, {-60, 80}},
    };
    for (const Case& c : cases) {
        Drag(c.offset);
        std::string at = fmt::format("offset {},{}", c.offset.x, c.offset.y);
        EXPECT_TRUE(stick->held()) << at;
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, kEps) << at;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, kEps) << at;
        EXPECT_NEAR(knob->anchoredPosition.x, c.knobAt.x, 1e-3f) << at;
        EXPECT_NEAR(knob->anchoredPosition.y, c.knobAt.y, 1e-3f) << at;
        Run("touch", "up 0");
        EXPECT_FALSE(stick->held()) << at;
        EXPECT_EQ(stick->Horizontal(), 0.0f) << at;
        EXPECT_EQ(stick->Vertical(), 0.0f) << at;
        EXPECT_EQ(knob->anchoredPosition, glm::vec2(0.0f)) << at;
        game.Frames(1);
    }
}

TEST_F(JoystickTest, OnAHalfSizeScreenTheKnobMovesInReferencePixels) {
    game->app.screenWidth = 960;  // the canvas draws at half size: radius 50 pixels
    game->app.screenHeight = 540;
    EXPECT_NEAR(stick->radius(), 50.0f, kEps);
    Run("touch", "down 0 480 270");
    Run("touch", "move 0 505 240");
    EXPECT_NEAR(stick->Horizontal(), 0.5f, kEps);
    EXPECT_NEAR(stick->Vertical(), -0.6f, kEps);
    EXPECT_NEAR(knob->anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition.y, -60.0f, 1e-3f);
}

TEST_F(JoystickTest, ATouchBeginningOffTheBaseDoesNotMoveIt) {
    Run("touch", "down 0 1200 540");
    Run("touch", "move 0 1000 540");
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, KeysPushTheSameAxes) {
    struct Case {
        std::vector<std::string> keys;
        float fingerX;  ///< finger offset over the radius, 0: no finger
        glm::vec2 axes;
    };
    const std::vector<Case> cases = {
        {{"W"}, 0, {0, 1}},
        {{"S"}, 0, {0, -1}},
        {{"A"}, 0, {-1, 0}},
        {{"D", "UpArrow"}, 0, {1, 1}},
        {{"A", "LeftArrow"}, 0, {-1, 0}},  // two keys for one side still read -1
        {{"A", "D"}, 0, {0, 0}},
        {{"D"}, 0.5f, {1, 0}},  // combined with the finger, clamped
        {{"A"}, 0.5f, {-0.5f, 0}},
        {{"DownArrow"}, -0.4f, {-0.4f, -1}},
    };
    for (const Case& c : cases) {
        std::string what = fmt::format("{} with finger {}", fmt::join(c.keys, "+"), c.fingerX);
        if (c.fingerX != 0) Drag({c.fingerX * 100, 0});
        for (const std::string& k : c.keys)
            commands.at("key")("down " + k);
        game.Frames(1);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, kEps) << what;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, kEps) << what;
        for (const std::string& k : c.keys)
            commands.at("key")("up " + k);
        if (c.fingerX != 0) Run("touch", "up 0");
        game.Frames(2);
        EXPECT_EQ(stick->Horizontal(), 0.0f) << what;
        EXPECT_EQ(stick->Vertical(), 0.0f) << what;
    }
}

TEST_F(JoystickTest, AutomationHoldsAFingerThatGivesTheAxes) {
    const std::vector<glm::vec2> steps = {{0.5f, 0}, {1, 0}, {0.3f, -0.6f}, {0, 1}, {-0.25f, 0.9f}};
    for (glm::vec2 axes : steps) {
        Run("joystick", fmt::format("{} {}", axes.x, axes.y));
        std::string what = fmt::format("joystick {} {}", axes.x, axes.y);
        EXPECT_TRUE(stick->held()) << what;
        EXPECT_NEAR(stick->Horizontal(), axes.x, 0.01f) << what;
        EXPECT_NEAR(stick->Vertical(), axes.y, 0.01f) << what;
    }
    Run("joystick", "0 0");
    game.Frames(1);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
}

// A finger at the rim holds the stick's rim key (the game's sprint) from the
// next frame, and lets go when it moves in, lifts or the stick goes away.
TEST_F(JoystickTest, AFingerAtTheRimHoldsTheRimKey) {
    auto shift = [] { return engine::Input::GetKey(engine::KeyCode::LeftShift); };
    Run("joystick", "1 0");  // a stick without a rim key holds none
    game.Frames(1);
    EXPECT_TRUE(stick->atRim());
    EXPECT_FALSE(shift());
    Run("joystick", "0 0");
    stick->rimKey = engine::KeyCode::LeftShift;
    struct Step {
        const char* joystick;
        bool atRim;
    };
    const std::vector<Step> steps = {
        {"0.5 0", false}, {"0.88 0", false},   {"0.92 0", true}, {"0.6 0.8", true},
        {"0 -1", true},   {"0.3 -0.3", false}, {"1 1", true},    {"0 0", false},
    };
    for (const Step& step : steps) {
        Run("joystick", step.joystick);
        EXPECT_EQ(stick->atRim(), step.atRim) << step.joystick;
        game.Frames(1);  // a control's hold applies from the next frame, as a key's does
        EXPECT_EQ(shift(), step.atRim) << step.joystick;
    }
    Run("joystick", "1 0");
    game.Frames(1);
    ASSERT_TRUE(shift());
    stick->SetEnabled(false);
    game.Frames(1);
    EXPECT_FALSE(shift());
    EXPECT_FALSE(stick->atRim());
}

TEST_F(JoystickTest, BadJoystickCommandsAreRefused) {
    for (const char* bad : {"1.5 0", "0 -2", "0", "a b", "0.5 0.5 1"})
        EXPECT_ANY_THROW(commands.at("joystick")(bad)) << bad;
    stick->SetEnabled(false);  // no joystick left to hold
    EXPECT_ANY_THROW(commands.at("joystick")("0.5 0"));
}

}  // namespace
}  // namespace engine_tests

// A button answers the finger: it draws pressed (smaller about its centre,
// darker, its label too) only while a finger that went down on it is over it,
// while touches and layouts keep its laid-out rectangle; and the UI tells its
// listeners each press by a finger or the shortcut key, never a refused one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

// A 200x100 button at the screen's centre: 860..1060 x 490..590, with a label filling it.
const RectSettings kMiddle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
const RectSettings kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        engine::RegisterAutomationCommands(*game, commands);
        game->app.screenWidth = 1920;
        game->app.screenHeight = 1080;
        engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
        button = &AddButton(*game, "Button", canvas, kMiddle, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
        label = AddElement(*game, "Text", button->gameObject(), kFill)
                    .gameObject()
                    .AddComponent<engine::Label>();
        label->text = "Go";
        ui().buttonPressed.Add([this](engine::Button& b) { heard.push_back(b.gameObject().name); });
    }
    void Touch(const std::string& line) { commands.at("touch")(line); }
    engine::UiSystem& ui() { return *game->GetSubsystem<engine::UiSystem>(); }

    /// What the renderer is handed this frame: the button's picture, then its label.
    std::vector<engine::UiDrawItem> Drawn() {
        engine::UiDrawList list;
        engine::FillUiDrawList(list);
        return list.items;
    }

    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
    engine::Button* button = nullptr;
    engine::Label* label = nullptr;
    std::vector<std::string> heard;
};

struct HoldCase {
    std::string name;
    std::vector<std::string> touches;  ///< one line a frame
    bool drawnPressed;
};

class ButtonHoldTest : public ButtonTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ButtonHoldTest, DrawsPressedOnlyWhileTheFingerHoldsIt) {
    for (const std::string& line : GetParam().touches) {
        Touch(line);
        game.Frames(1);
    }
    EXPECT_EQ(button->ShowsPressed(), GetParam().drawnPressed);
    std::vector<engine::UiDrawItem> items = Drawn();
    ASSERT_EQ(items.size(), 2u);
    const engine::UiDrawItem& face = items[0];
    const engine::UiDrawItem& text = items[1];
    const float s = GetParam().drawnPressed ? button->pressedScale : 1.0f;
    const float shade = GetParam().drawnPressed ? button->pressedShade : 1.0f;
    // Smaller about the same centre, darker, the label with it.
    EXPECT_NEAR(face.size.x, 200.0f * s, 1e-3f);
    EXPECT_NEAR(face.size.y, 100.0f * s, 1e-3f);
    EXPECT_NEAR(face.min.x + face.size.x / 2, 960.0f, 1e-3f);
    EXPECT_NEAR(face.min.y + face.size.y / 2, 540.0f, 1e-3f);
    EXPECT_NEAR(face.color.r, 0.5f * shade, 1e-5f);
    EXPECT_NEAR(face.color.g, shade, 1e-5f);
    EXPECT_FLOAT_EQ(face.color.a, 1.0f);
    EXPECT_EQ(text.size, face.size);
    ASSERT_TRUE(text.text);
    EXPECT_NEAR(text.text->unit, s, 1e-5f);
    EXPECT_NEAR(text.text->runs.at(0).style.color.g, shade, 1e-5f);
    // Touches and layouts see where the button lays out, held or not.
    std::vector<engine::UiQuad> quads;
    engine::CollectUiQuads(quads);
    EXPECT_EQ(quads.at(0).rect.min, glm::vec2(860, 490));
    EXPECT_EQ(quads.at(0).rect.size, glm::vec2(200, 100));
    EXPECT_EQ(ui().HandlerAt({862, 492}), button);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonHoldTest,
    ::testing::Values(
        HoldCase{"Untouched", {}, false}, HoldCase{"Held", {"down 0 900 540"}, true},
        HoldCase{"HeldAtItsEdge", {"down 0 862 492"}, true},
        HoldCase{"SlidWithinIt", {"down 0 900 540", "move 0 1050 580"}, true},
        HoldCase{"SlidOffIt", {"down 0 900 540", "move 0 1100 540"}, false},
        HoldCase{"SlidOffAndBack", {"down 0 900 540", "move 0 1100 540", "move 0 950 520"}, true},
        HoldCase{"Released", {"down 0 900 540", "up 0"}, false},
        HoldCase{"Cancelled", {"down 0 900 540", "cancel 0"}, false},
        HoldCase{"BeganOutsideAndSlidIn", {"down 0 700 540", "move 0 900 540"}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ButtonTest, ARefusedButtonNeitherDrawsPressedNorIsHeard) {
    button->interactable = false;
    Touch("down 0 900 540");
    game.Frames(1);
    EXPECT_FALSE(button->ShowsPressed());
    EXPECT_EQ(Drawn().at(0).size, glm::vec2(200, 100));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, ListenersHearTheFingerGoDownAndTheShortcutKeyOnce) {
    button->shortcut = engine::KeyCode::E;
    Touch("down 0 900 540");
    game.Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"Button"});  // at once, before the click
    EXPECT_EQ(button->clickCount, 0);
    Touch("up 0");
    game.Frames(2);
    EXPECT_EQ(heard.size(), 1u);  // the release clicks without a second answer
    EXPECT_EQ(button->clickCount, 1);
    commands.at("key")("down E");
    game.Frames(2);
    commands.at("key")("up E");
    game.Frames(1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(button->clickCount, 2);
    // A press by code (a scene's wiring, a script's call) is no finger's.
    button->Press();
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace engine_tests

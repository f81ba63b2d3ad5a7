// The UI's touch routing: a touch that begins goes to the topmost picture
// under it and to the button holding that picture, only that one; a button
// clicks on a release over it; `tap PATH` goes through the same routing; a
// shortcut key presses a button only where a finger could.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

// Two 200x100 buttons overlapping at the screen's centre (960, 540).
const RectSettings kLeft{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {200, 100}};
// Centred at x 1010, this one spans 910 to 1110. kLeft spans 810 to 1010, so the two share 910 to
// 1010, and a touch at 960 lies in both.
const RectSettings kRight{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 100}};

// Tests give touches as automation text and then run frames. A touch has no effect on the buttons
// until game.Frames lets the engine process it, so each check comes after at least one frame.
class UiRouterTest : public ::testing::Test {
  protected:
    UiRouterTest() {
        engine::RegisterAutomationCommands(*game, commands);
        // The screen gets the canvas's own 1920x1080, so one canvas unit is one pixel and the
        // rectangles above can be compared directly with touch coordinates.
        game->app.screenWidth = 1920;
        game->app.screenHeight = 1080;
    }
    // The line is what follows the command word: "down 0 960 540" puts finger 0 down at x 960, y
    // 540, and "up 0" lifts that same finger.
    void Touch(const std::string& line) { commands.at("touch")(line); }
    engine::UiSystem& ui() { return *game->GetSubsystem<engine::UiSystem>(); }

    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    // Declared after game and so destroyed before it: the handlers registered against the engine
    // go while the engine still exists.
    engine::AutomationCommands commands;
};

struct OverlapCase {
    std::string name;
    // With sameCanvas set no second canvas is made, and secondCanvasOrder is not read.
    int firstCanvasOrder, secondCanvasOrder;
    bool sameCanvas;
    bool nested;  ///< the second button is a child of the first
    // Compared as text with "First"; anything else makes the second button the expected one.
    const char* winner;
};

class UiOverlapTest : public UiRouterTest, public ::testing::WithParamInterface<OverlapCase> {};

// Both buttons lie under the touch point in every case, so only the sibling order, the nesting or
// the canvas order decides. With orders 5 and 1 the first button wins although it was made
// earlier; with equal orders the later canvas wins.
TEST_P(UiOverlapTest, OnlyTheTopmostButtonReceivesTheTouch) {
    const OverlapCase& c = GetParam();
    engine::GameObject& canvasA = AddCanvas(*game, "A", 0, c.firstCanvasOrder).gameObject();
    engine::GameObject& canvasB =
        c.sameCanvas ? canvasA : AddCanvas(*game, "B", 0, c.secondCanvasOrder).gameObject();
    engine::Button& first = AddButton(*game, "First", canvasA, kLeft);
    // Nested, the second button hangs under the first one's object, so its position counts from
    // the first's rectangle and not from the canvas.
    engine::GameObject& secondParent = c.nested ? first.gameObject() : canvasB;
    // Nested, the second sits 50 to the right of the first's centre as well.
    RectSettings second =
        c.nested ? RectSettings{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}}
                 : kRight;
    // Both forms give the same place on screen: nested, 100 from the parent's centre at 910 is
    // 1010, and kRight is 50 from the canvas's centre at 960, also 1010.
    engine::Button& other = AddButton(*game, "Second", secondParent, second);
    engine::Button& expected = std::string(c.winner) == "First" ? first : other;
    // Compares addresses, so the loser is whichever of the two buttons was not picked above.
    engine::Button& loser = &expected == &first ? other : first;

    Touch("down 0 960 540");
    game.Frames(1);
    EXPECT_TRUE(ui().TookTouch(0));
    EXPECT_TRUE(expected.pressed);
    EXPECT_FALSE(loser.pressed);
    Touch("up 0");
    game.Frames(1);
    EXPECT_EQ(expected.clickCount, 1);
    EXPECT_EQ(loser.clickCount, 0);
    // The touch is reported as gone only after one more frame; the frame that handles the lift is
    // not checked for it.
    game.Frames(1);
    EXPECT_FALSE(ui().TookTouch(0));
}

INSTANTIATE_TEST_SUITE_P(Orders, UiOverlapTest,
                         ::testing::Values(OverlapCase{"LaterSibling", 0, 0, true, false, "Second"},
                                           OverlapCase{"Child", 0, 0, true, true, "Second"},
                                           OverlapCase{"LaterCanvas", 0, 0, false, false, "Second"},
                                           OverlapCase{"HigherSortingOrder", 5, 1, false, false,
                                                       "First"}),
                         [](const auto& info) { return info.param.name; });

// One inner list is one frame's input. An empty list runs a frame with no new input, which leaves
// time for a late or repeated click to show up in the counts.
struct ClickCase {
    std::string name;
    std::vector<std::vector<std::string>> frames;  ///< touch lines given before each frame
    int clicks;
};

class UiClickTest : public UiRouterTest, public ::testing::WithParamInterface<ClickCase> {};

// Counts clicks twice, on the button itself and through its onClick listener, so a click that is
// counted but not announced fails too. The button spans x 810 to 1010: SlideOffAndBack goes 900,
// 1100, 900 and is inside at the lift, so it clicks once. BeganOutsideAndSlidIn starts at 700, so
// its lift at 900 clicks nothing.
TEST_P(UiClickTest, ClicksOnAReleaseOverTheButton) {
    RegisterEngineTestTypes();
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::Button& button = AddButton(*game, "Button", canvas, kLeft);  // 810..1010 x 490..590
    auto& recorder = *AddUiObject(*game, "Listener", nullptr).AddComponent<Recorder>();
    recorder.label = "listener";
    // The listener is set through the reflected field from JSON. The target is the name of the
    // object made above, and set returns an empty string when it succeeded.
    std::string error = engine::TypeRegistry::Find("Button")->FindField("onClick")->set(
        &static_cast<engine::Component&>(button),
        engine::Json::parse(R"([{"target": "Listener", "call": "EngineTestRecorder.Ping"}])"),
        engine::WorldReadContext());
    ASSERT_EQ(error, "");
    // Events() is shared, so it is emptied after the setup; only what the gestures cause is
    // counted below.
    Events().clear();
    for (const auto& lines : GetParam().frames) {
        for (const std::string& line : lines)
            Touch(line);
        game.Frames(1);
    }
    EXPECT_EQ(button.clickCount, GetParam().clicks);
    // Matches the whole text, the recorder's label and then the method, so other events in the
    // list do not count.
    int pings = static_cast<int>(std::count(Events().begin(), Events().end(), "listener.Ping"));
    EXPECT_EQ(pings, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, UiClickTest,
    ::testing::Values(
        ClickCase{"TapOnIt", {{"down 0 900 540"}, {"up 0"}, {}}, 1},
        ClickCase{"SlideWithinIt", {{"down 0 900 540"}, {"move 0 1000 580"}, {"up 0"}, {}}, 1},
        ClickCase{"SlideOffIt", {{"down 0 900 540"}, {"move 0 1100 540"}, {"up 0"}, {}}, 0},
        ClickCase{"SlideOffAndBack",
                  {{"down 0 900 540"}, {"move 0 1100 540"}, {"move 0 900 540"}, {"up 0"}},
                  1},
        ClickCase{"Cancelled", {{"down 0 900 540"}, {"cancel 0"}, {}}, 0},
        ClickCase{"BeganOutsideAndSlidIn", {{"down 0 700 540"}, {"move 0 900 540"}, {"up 0"}}, 0},
        ClickCase{"TwoTaps", {{"down 0 900 540"}, {"up 0"}, {"down 0 900 540"}, {"up 0"}, {}}, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(UiRouterTest, TapGoesToWhatCoversTheTarget) {
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::Button& button = AddButton(*game, "Button", canvas, kLeft);
    // A picture over the button's centre, with no button of its own.
    engine::GameObject& cover = AddElement(*game, "Cover", canvas, kLeft).gameObject();
    // The cover has the button's own rectangle and was added after it, so it lies over the whole
    // button.
    auto* coverImage = cover.AddComponent<engine::Image>();
    auto& tap = commands.at("tap");

    // The tap aims at the centre of the named element, 960 - 50 = 910, and reports the topmost
    // picture there, which need not be the element asked for.
    EXPECT_EQ(*tap("Canvas/Button"), R"({"at":[910.0,540.0],"top":"Canvas/Cover"})");
    game.Frames(1);
    // The UI takes the touch for the cover although no button holds it; it does not fall through
    // to the button below.
    EXPECT_TRUE(ui().TookTouch(0));
    EXPECT_FALSE(button.pressed);
    // A tap is a press and a lift spread over frames, so the count is read only after it has had
    // time to finish.
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 0);

    // A picture that is no raycast target lets the tap through.
    coverImage->raycastTarget = false;
    tap("Canvas/Button");
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 1);
    // Hidden, a button takes no touches.
    button.gameObject().SetActive(false);
    tap("Canvas/Button");
    game.Frames(2);
    // With the button hidden and the cover letting touches through, no picture is left at that
    // point to take the touch.
    EXPECT_FALSE(ui().TookTouch(0));
    EXPECT_EQ(button.clickCount, 1);

    // A bad path is an error thrown at the call itself, before any frame runs.
    EXPECT_THROW(tap("Canvas/Missing"), std::runtime_error);
    EXPECT_THROW(tap("Canvas"), std::runtime_error);  // no RectTransform
}

TEST_F(UiRouterTest, AShortcutKeyPressesTheButtonOncePerPress) {
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::Button& button = AddButton(*game, "Button", canvas, kLeft);
    button.shortcut = engine::KeyCode::E;
    auto* input = engine::InputSystem::Current();
    input->InjectKeyDown(engine::KeyCode::E);
    game.Frames(3);  // held: one press, not one a frame
    EXPECT_EQ(button.clickCount, 1);
    // E has to come up here, or the second E below would not be a new press and the check on
    // interactable would prove nothing.
    input->InjectKeyUp(engine::KeyCode::E);
    input->InjectKeyDown(engine::KeyCode::W);
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 1);  // another key does nothing
    button.interactable = false;
    input->InjectKeyDown(engine::KeyCode::E);
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 1);  // nor does the shortcut of a button that is off
}

// A button with a hold key is that key under the finger: held from the frame
// after the finger goes down until the frame after it lifts (or the button is
// hidden), so the game reads it as the keyboard's; a button that is off holds nothing.
TEST_F(UiRouterTest, AHoldKeyIsHeldWhileAFingerHoldsTheButton) {
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::Button& button = AddButton(*game, "Button", canvas, kLeft);
    button.holdKey = engine::KeyCode::LeftControl;
    // Spells the key's state in this frame: D for gone down, H for held, U for come up. "DH" is
    // the first frame of a press, "H" a later one, "U" the frame of the release.
    auto state = [] {
        using engine::Input;
        const engine::KeyCode k = engine::KeyCode::LeftControl;
        return std::string(Input::GetKeyDown(k) ? "D" : "") + (Input::GetKey(k) ? "H" : "") +
               (Input::GetKeyUp(k) ? "U" : "");
    };
    Touch("down 0 860 540");
    game.Frames(1);
    EXPECT_EQ(state(), "");  // the button has it; the key follows on the next frame
    game.Frames(1);
    EXPECT_EQ(state(), "DH");
    Touch("move 0 300 300");  // slid off, still held
    // Several frames pass so that the D of the first one is gone and only the hold remains.
    game.Frames(3);
    EXPECT_EQ(state(), "H");
    Touch("up 0");
    // One frame takes the lift and the next one releases the key, the same one-frame delay as on
    // the way down.
    game.Frames(2);
    EXPECT_EQ(state(), "U");
    EXPECT_EQ(button.clickCount, 0);  // released elsewhere: no click

    Touch("down 0 860 540");
    game.Frames(2);
    ASSERT_EQ(state(), "DH");
    // Hidden while finger 0 is still down: the key must come up without waiting for the lift, or
    // it would stay held.
    button.gameObject().SetActive(false);
    game.Frames(1);
    EXPECT_EQ(state(), "U");
    button.gameObject().SetActive(true);
    // Finger 0 is lifted and the frames run out, so the last part starts with no touch and no key
    // left over.
    Touch("up 0");
    game.Frames(2);

    button.interactable = false;
    Touch("down 1 860 540");
    game.Frames(2);
    EXPECT_EQ(state(), "");
}

/// A button at the screen's left and what is done to it before its shortcut key goes down.
struct ShortcutCase {
    std::string name;
    // Runs once the button and its shortcut are set up and before the key goes down, so it can
    // change the scene, the clock or the input.
    std::function<void(testing_support::TestEngine&, engine::Button&)> arrange;
    int clicks;
};

class UiShortcutTest : public UiRouterTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(UiShortcutTest, TheShortcutPressesOnlyWhereAFingerCould) {
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    // The group stretches over the whole canvas, so the button sits where it would directly under
    // it, and the cases get a parent between the two to put a CanvasGroup on.
    engine::GameObject& group =
        AddElement(*game, "Group", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
            .gameObject();
    engine::Button& button = AddButton(*game, "Button", group, kLeft);
    button.shortcut = engine::KeyCode::E;
    GetParam().arrange(game, button);
    engine::InputSystem::Current()->InjectKeyDown(engine::KeyCode::E);
    game.Frames(2);
    EXPECT_EQ(button.clickCount, GetParam().clicks);
}

// Anchored to the parent's opposite corners with no size added, so it fills its parent.
const RectSettings kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Situations, UiShortcutTest,
    ::testing::Values(
        ShortcutCase{"Free", [](auto&, auto&) {}, 1},
        ShortcutCase{"NotInteractable", [](auto&, engine::Button& b) { b.interactable = false; },
                     0},
        ShortcutCase{
            "InAGroupThatIsNotInteractable",
            [](auto&, engine::Button& b) {
                // The parent is the Group object: the button's own flag stays true and only the
                // group refuses.
                b.gameObject().parent()->AddComponent<engine::CanvasGroup>()->interactable = false;
            },
            0},
        ShortcutCase{"InAnInteractableGroup",
                     [](auto&, engine::Button& b) {
                         b.gameObject().parent()->AddComponent<engine::CanvasGroup>();
                     },
                     1},
        ShortcutCase{"UnderAPanel",
                     [](testing_support::TestEngine& g, engine::Button& b) {
                         // Two parents up is the canvas, so the panel becomes a later sibling of
                         // the group and covers the button in it.
                         AddElement(*g, "Panel", *b.gameObject().parent()->parent(), kFullScreen)
                             .gameObject()
                             .AddComponent<engine::Image>();
                     },
                     0},
        ShortcutCase{"UnderAPictureThatLetsTouchesThrough",
                     [](testing_support::TestEngine& g, engine::Button& b) {
                         AddElement(*g, "Glass", *b.gameObject().parent()->parent(), kFullScreen)
                             .gameObject()
                             .AddComponent<engine::Image>()
                             ->raycastTarget = false;
                     },
                     1},
        ShortcutCase{"UnderAHigherCanvas",
                     [](testing_support::TestEngine& g, engine::Button&) {
                         // Order 10 puts this canvas above the button's, which has the default 0;
                         // the -10 used further down puts one below it.
                         engine::GameObject& top = AddCanvas(*g, "Top", 0, 10).gameObject();
                         AddElement(*g, "Cover", top, kFullScreen)
                             .gameObject()
                             .AddComponent<engine::Image>();
                     },
                     0},
        ShortcutCase{"OverALowerCanvas",
                     [](testing_support::TestEngine& g, engine::Button&) {
                         engine::GameObject& below = AddCanvas(*g, "Below", 0, -10).gameObject();
                         AddElement(*g, "Cover", below, kFullScreen)
                             .gameObject()
                             .AddComponent<engine::Image>();
                     },
                     1},
        ShortcutCase{"WhileTheGameIsPaused",
                     [](testing_support::TestEngine& g, auto&) { g->time.timeScale = 0.0f; }, 0},
        ShortcutCase{"InSlowMotion",
                     [](testing_support::TestEngine& g, auto&) { g->time.timeScale = 0.2f; }, 1},
        ShortcutCase{"WhileTimeIsHeld",
                     [](testing_support::TestEngine& g, auto&) { g->time.paused = true; }, 0},
        ShortcutCase{"UnderAnAdvert",
                     [](auto&, auto&) {
                         // The capture answers true at every call, so it holds for the rest of the
                         // test.
                         engine::InputSystem::Current()->SetModalCapture([] { return true; });
                     },
                     0},
        ShortcutCase{"Hidden", [](auto&, engine::Button& b) { b.gameObject().SetActive(false); },
                     0}),
    [](const auto& info) { return info.param.name; });

TEST_F(UiRouterTest, AGroupThatIsNotInteractableRefusesTaps) {
    engine::GameObject& canvas = AddCanvas(*game, "Canvas").gameObject();
    engine::Button& button = AddButton(*game, "Button", canvas, kLeft);
    // The group sits on the canvas object itself and still governs the button below it.
    auto* group = canvas.AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    auto& tap = commands.at("tap");
    tap("Canvas/Button");
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 0);
    // Only the flag changes between the two taps, so the click that now arrives shows that the
    // group alone had stopped the first.
    group->interactable = true;
    tap("Canvas/Button");
    game.Frames(2);
    EXPECT_EQ(button.clickCount, 1);
}

}  // namespace
}  // namespace engine_tests

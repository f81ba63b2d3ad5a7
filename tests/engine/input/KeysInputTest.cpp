// Keys across frames: down on the frame they go down, held until they go up,
// up on the frame they go up; from platform key events, the right mouse
// button and the `key` automation command. Key names round-trip.
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Codec.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Input;
using engine::KeyCode;

/// "D" went down, "H" held, "U" went up, "-" none of them.
std::string State(KeyCode k) {
    std::string s;
    if (Input::GetKeyDown(k)) s += "D";
    if (Input::GetKey(k)) s += "H";
    if (Input::GetKeyUp(k)) s += "U";
    return s.empty() ? "-" : s;
}

struct KeyStep {
    std::vector<std::string> commands;  ///< `key` arguments before the frame
    std::string space, shift;           ///< the frame's states of Space and LeftShift
};

class KeysInputTest : public ::testing::Test {
  protected:
    KeysInputTest() { engine::RegisterAutomationCommands(*game, commands); }
    void Key(const std::string& args) { commands.at("key")(args); }
    engine::InputSystem& input() { return *game->GetSubsystem<engine::InputSystem>(); }
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
};

TEST_F(KeysInputTest, AutomationKeysGoDownStayHeldAndGoUp) {
    const std::vector<KeyStep> steps = {
        {{"down Space"}, "DH", "-"},
        {{}, "H", "-"},
        {{"down LeftShift"}, "H", "DH"},
        {{"up Space"}, "U", "H"},
        {{}, "-", "H"},
        // Down and up before one frame: seen down for a frame, then up.
        {{"down Space", "up Space", "up LeftShift"}, "DH", "U"},
        {{}, "U", "-"},
        {{}, "-", "-"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const std::string& c : steps[i].commands)
            Key(c);
        game.Frames(1);
        EXPECT_EQ(State(KeyCode::Space), steps[i].space) << "frame " << i + 1;
        EXPECT_EQ(State(KeyCode::LeftShift), steps[i].shift) << "frame " << i + 1;
    }
}

// On-screen controls hold a key alongside the keyboard: the key is down with
// the first hold, held while anyone holds it, up with the last release.
TEST_F(KeysInputTest, ControlsHoldKeysAlongsideTheKeyboard) {
    const int jumpButton = 0, stickRim = 0;  // two controls, named by their addresses
    struct HoldStep {
        std::vector<std::string> actions;  ///< "key down", "key up", "A+", "A-", "B+", "B-"
        std::string space;
    };
    const std::vector<HoldStep> steps = {
        {{"A+"}, "DH"},
        {{"key down"}, "H"},
        {{"A-"}, "H"},  // the keyboard still holds it
        {{"key up"}, "U"},
        {{"A+", "B+"}, "DH"},
        {{"A-"}, "H"},
        {{"A+", "B-"}, "H"},
        {{"A-", "A-"}, "U"},      // a second release lets go of nothing more
        {{"B-", "key up"}, "-"},  // releasing what nobody holds does nothing
        // A hold and its release before one frame: seen down for a frame, then up.
        {{"B+", "B-"}, "DH"},
        {{}, "U"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const std::string& a : steps[i].actions) {
            if (a == "key down" || a == "key up")
                Key(a.substr(4) + " Space");
            else
                input().HoldKey(KeyCode::Space, a[0] == 'A' ? &jumpButton : &stickRim, a[1] == '+');
        }
        game.Frames(1);
        EXPECT_EQ(State(KeyCode::Space), steps[i].space) << "frame " << i + 1;
    }
    // Losing focus lets go of every hold, the controls' too.
    input().HoldKey(KeyCode::LeftShift, &stickRim, true);
    game.Frames(1);
    game->app.SetFocused(false);
    game.Frames(1);
    EXPECT_EQ(State(KeyCode::LeftShift), "U");
}

TEST_F(KeysInputTest, NothingAppliesBeforeTheNextFrame) {
    Key("down W");
    EXPECT_EQ(State(KeyCode::W), "-");
    game.Frames(1);
    EXPECT_EQ(State(KeyCode::W), "DH");
}

TEST_F(KeysInputTest, BadKeyCommandsAreRefused) {
    for (const char* bad : {"down Spacebar", "press Space", "down", "down Space extra"})
        EXPECT_ANY_THROW(Key(bad)) << bad;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = 0;
    return e;
}

TEST_F(KeysInputTest, PlatformEventsFeedTheKeys) {
    struct Case {
        SDL_Event down, up;
        KeyCode key;
    };
    const std::vector<Case> cases = {
        {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYUP, SDLK_SPACE), KeyCode::Space},
        {KeyEvent(SDL_KEYDOWN, SDLK_w), KeyEvent(SDL_KEYUP, SDLK_w), KeyCode::W},
        {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyEvent(SDL_KEYUP, SDLK_LSHIFT), KeyCode::LeftShift},
        {KeyEvent(SDL_KEYDOWN, SDLK_LCTRL), KeyEvent(SDL_KEYUP, SDLK_LCTRL), KeyCode::LeftControl},
        {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYUP, SDLK_UP), KeyCode::UpArrow},
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYUP, SDLK_ESCAPE), KeyCode::Escape},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
         MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), KeyCode::Mouse1},
    };
    for (const Case& c : cases) {
        std::string name = engine::Codec<KeyCode>::Write(c.key).get<std::string>();
        input().HandleEvent(c.down);
        game.Frames(1);
        EXPECT_EQ(State(c.key), "DH") << name;
        game.Frames(1);
        EXPECT_EQ(State(c.key), "H") << name;
        input().HandleEvent(c.up);
        game.Frames(1);
        EXPECT_EQ(State(c.key), "U") << name;
    }
}

// Whether the player plays by touch follows the last input: a finger on the
// screen says touch, a keyboard's key says keys; a phone's back button, a key
// the game does not know (volume) and injected input say nothing.
TEST_F(KeysInputTest, TheLastInputSaysWhetherThePlayerPlaysByTouch) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = finger.tfinger.y = 0.5f;
    SDL_Event fingerUp = finger;
    fingerUp.type = SDL_FINGERUP;
    SDL_Event mouseFinger = finger;  // what SDL may make of a mouse click
    mouseFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    mouseFinger.tfinger.fingerId = 7;
    struct Case {
        const char* what;
        std::function<void()> input;
        bool touch;
    };
    const std::vector<Case> cases = {
        {"a finger",
         [&] {
             input().HandleEvent(finger);
             input().HandleEvent(fingerUp);
         },
         true},
        {"the back button", [&] { input().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)); },
         true},
        {"a volume key", [&] { input().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP)); }, true},
        {"an injected key", [&] { Key("down W"); }, true},
        {"a keyboard's key", [&] { input().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w)); }, false},
        {"an injected touch",
         [&] {
             input().InjectDown(3, {10.0f, 10.0f});
         },
         false},
        {"a finger made from the mouse", [&] { input().HandleEvent(mouseFinger); }, false},
        {"the right mouse button",
         [&] { input().HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)); }, false},
        {"a finger again", [&] { input().HandleEvent(finger); }, true},
    };
    EXPECT_FALSE(Input::touchScreen());  // no touch screen in a test
    for (const Case& c : cases) {
        c.input();
        game.Frames(1);
        EXPECT_EQ(Input::touchScreen(), c.touch) << c.what;
    }
    input().SetTouchScreen(false);
    EXPECT_FALSE(Input::touchScreen());
}

TEST(KeyNames, NamesAndNumbersReadBack) {
    struct Case {
        KeyCode key;
        const char* name;
        int code;
    };
    const std::vector<Case> cases = {
        {KeyCode::Space, "Space", 32},
        {KeyCode::LeftShift, "LeftShift", 304},
        {KeyCode::LeftControl, "LeftControl", 306},
        {KeyCode::Mouse1, "Mouse1", 324},
        {KeyCode::A, "A", 97},
        {KeyCode::W, "W", 119},
        {KeyCode::Z, "Z", 122},
        {KeyCode::UpArrow, "UpArrow", 273},
        {KeyCode::LeftArrow, "LeftArrow", 276},
        {KeyCode::Escape, "Escape", 27},
        {KeyCode::Return, "Return", 13},
        {KeyCode::E, "E", 101},
    };
    engine::ReadContext ctx;
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.key), c.code) << c.name;
        EXPECT_EQ(engine::Codec<KeyCode>::Write(c.key), engine::Json(c.name));
        KeyCode byName = KeyCode::None, byNumber = KeyCode::None;
        EXPECT_EQ(engine::Codec<KeyCode>::Read(engine::Json(c.name), byName, ctx), "");
        EXPECT_EQ(engine::Codec<KeyCode>::Read(engine::Json(c.code), byNumber, ctx), "");
        EXPECT_EQ(byName, c.key) << c.name;
        EXPECT_EQ(byNumber, c.key) << c.name;
    }
    KeyCode k = KeyCode::Space;
    EXPECT_NE(engine::Codec<KeyCode>::Read(engine::Json("Spacebar"), k, ctx), "");
    EXPECT_NE(engine::Codec<KeyCode>::Read(engine::Json(555), k, ctx), "");
    EXPECT_EQ(k, KeyCode::Space);
}

TEST_F(KeysInputTest, CursorLockIsRemembered) {
    EXPECT_FALSE(Input::cursorLocked());
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::cursorLocked());
    Input::SetCursorLocked(false);
    EXPECT_FALSE(Input::cursorLocked());
}

}  // namespace
}  // namespace engine_tests

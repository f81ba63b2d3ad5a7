// Losing focus, however it comes (the `focus` command, the window losing
// focus, the app going to the background), goes through the one handler: the
// application reads unfocused, its listeners are told, and input cancels every
// touch and lets go of every held key. Regaining it undoes the first two.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/input/Input.h"
#include "engine/render/gl/RenderSystem.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

using Step = std::function<void(const engine::AutomationCommands&)>;

Step Command(const std::string& args) {
    return [args](const engine::AutomationCommands& commands) { commands.at("focus")(args); };
}

/// A platform event, pumped by the renderer at the start of the next frame.
Step Platform(Uint32 type, Uint8 windowEvent = 0) {
    return [type, windowEvent](const engine::AutomationCommands&) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
}

struct FocusWay {
    const char* name;
    bool needsPlatform;  ///< the platform's events come only with a window or offscreen surface
    Step lose, regain;
};

void PrintTo(const FocusWay& w, std::ostream* os) {
    *os << w.name;
}

class FocusTest : public ::testing::TestWithParam<FocusWay> {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineOptions options =
            OffscreenUiOptions(dir.path(), testing_support::TestEngine::GameAssets());
        if (!GetParam().needsPlatform) options.renderMode = engine::RenderMode::None;
        game = std::make_unique<engine::Engine>(options);
        auto* renderer = game->GetSubsystem<engine::RenderSystem>();
        if (GetParam().needsPlatform && (!renderer || !renderer->ok()))
            GTEST_SKIP() << "no offscreen surface here";
        engine::RegisterAutomationCommands(*game, commands);
        game->Frame();  // the surface's own start-up events are pumped and gone
        ASSERT_TRUE(game->app.isFocused);
        game->app.focusChanged.Add([this](bool focused) { told.push_back(focused); });
    }
    void Run(const std::string& command, const std::string& args) { commands.at(command)(args); }
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> phases;
        for (const engine::Touch& t : Input::touches())
            phases.push_back(t.phase);
        return phases;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> game;
    engine::AutomationCommands commands;
    std::vector<bool> told;
};

TEST_P(FocusTest, LosingFocusCancelsTouchesAndKeysAndTellsTheListeners) {
    Run("touch", "down 0 100 100");
    Run("touch", "down 1 200 100");
    Run("key", "down Space");
    game->Frame();
    ASSERT_EQ(Phases(), (std::vector{TouchPhase::Began, TouchPhase::Began}));
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));

    GetParam().lose(commands);
    game->Frame();
    EXPECT_FALSE(game->app.isFocused);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Canceled, TouchPhase::Canceled}));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    game->Frame();
    EXPECT_TRUE(Phases().empty());

    GetParam().regain(commands);
    game->Frame();
    EXPECT_TRUE(game->app.isFocused);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    // Touches work again and are no longer cancelled.
    Run("touch", "down 0 100 100");
    game->Frame();
    game->Frame();
    EXPECT_EQ(Phases(), std::vector{TouchPhase::Stationary});
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, FocusTest,
    ::testing::Values(FocusWay{"focus command", false, Command("off"), Command("on")},
                      FocusWay{"window focus", true,
                               Platform(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST),
                               Platform(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED)},
                      FocusWay{"background", true, Platform(SDL_APP_WILLENTERBACKGROUND),
                               Platform(SDL_APP_DIDENTERFOREGROUND)}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(FocusCommand, BadLinesAreRefusedAndLeaveFocusAlone) {
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
    engine::RegisterAutomationCommands(*game, commands);
    for (const char* bad : {"", "maybe", "off now", "Off"}) {
        EXPECT_ANY_THROW(commands.at("focus")(bad)) << bad;
        EXPECT_TRUE(game->app.isFocused) << bad;
    }
}

}  // namespace
}  // namespace engine_tests

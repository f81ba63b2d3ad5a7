// The platform's event pump: the window's focus and the app's trips to the
// background reach the application state through its one focus handler (with
// its notification), and quitting asks the game to end. Skipped where no
// offscreen GL context can be made.
#include <SDL.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineOptions options;
        options.renderMode = engine::RenderMode::Offscreen;
        options.dataPath = dir.path();
        options.logToFile = false;
        options.screenWidth = 64;
        options.screenHeight = 48;
        game = std::make_unique<engine::Engine>(options);
        platform = game->GetSubsystem<engine::Platform>();
        if (!platform || !platform->ok()) GTEST_SKIP() << "no offscreen GL context here";
        game->app.focusChanged.Add([this](bool focused) { told.push_back(focused); });
    }

    /// Sends one event as the platform would report it; the next frame pumps it.
    void Send(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        game->Frame();
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> game;
    engine::Platform* platform = nullptr;
    std::vector<bool> told;
};

TEST_F(PlatformTest, FocusAndBackgroundEventsGoThroughTheFocusHandler) {
    struct Step {
        Uint32 type;
        Uint8 windowEvent;
        bool focused;
        bool background;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_APP_WILLENTERBACKGROUND, 0, false, true},
        {SDL_APP_DIDENTERFOREGROUND, 0, true, false},
    };
    std::vector<bool> expected;
    for (const Step& s : steps) {
        Send(s.type, s.windowEvent);
        expected.push_back(s.focused);
        EXPECT_EQ(game->app.isFocused, s.focused) << "event " << s.type;
        EXPECT_EQ(platform->inBackground(), s.background) << "event " << s.type;
    }
    EXPECT_EQ(told, expected) << "every change is told once, in order";

    // A second report of the same state changes nothing and tells no one.
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(told, expected);
}

TEST_F(PlatformTest, QuittingAsksTheGameToEnd) {
    EXPECT_FALSE(game->app.quitRequested);
    Send(SDL_QUIT);
    EXPECT_TRUE(game->app.quitRequested);
}

}  // namespace
}  // namespace engine_tests

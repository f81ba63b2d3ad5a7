// The menus in the real scenes: the main menu's volume slider and label, and
// the level's pause (the performance's clip held with the game), home,
// volume, tutorial and the back key and focus loss.
#include <SDL_hints.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/DataManager.h"
#include "game/interaction/Character.h"
#include "game/ui/UIManager.h"
#include "game/util/NumberText.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEngine.h"

namespace {

using encore::DataManager;
using encore::UIManager;
using testing_support::TempDir;
using testing_support::TestEngine;

// One run of the game on a data folder that outlives it, so a second run can
// read what the first one stored.
struct Game {
    // The data folder comes from the caller, so several runs can share it. ASSERT macros can't be
    // used in a constructor, so a failed start is recorded and the frames run anyway.
    explicit Game(const std::string& data) : engine(TestEngine::GameAssets(), data) {
        EXPECT_TRUE(engine->Start());
        engine.Frames(3);  // boot, then the menu's first frame
    }
    // Looks a component up by its object's path. A path that isn't there is recorded as a failure
    // and gives null, which the tests use without a check, so keep the paths in step with the
    // scenes.
    template <class T>
    T* At(const std::string& path) {
        engine::GameObject* o = engine::FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A missing object counts as inactive. An EXPECT_FALSE on it would pass by itself, but the
    // failure recorded here still fails the test.
    bool Active(const std::string& path) {
        engine::GameObject* o = engine::FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }
    void ToLevel() {
        EXPECT_TRUE(engine->scenes.LoadSceneNow(engine->scenes.BuildIndexOf("Level")));
        engine.Frames(2);
    }
    // Reads the value in memory, on a scale of 0 to 1: the slider's 4 is 0.4 here. What reached
    // the disk is checked separately, by reading SaveFile().
    float StoredVolume() { return DataManager::Instance()->gameDataSave.audio.musicVolume; }
    // The two parts are joined as they are, so the path separator has to come from one of them.
    std::string SaveFile() { return engine.dataPath() + DataManager::kSaveFileName; }

    // Destroying this ends the run. The tests declare their TempDir before the Game, so the folder
    // is still there while the engine shuts down.
    TestEngine engine;
};

const char* const kMenuSlider = "Canvas/Volume/Slider";
const char* const kMenuLabel = "Canvas/Volume/Value";
const char* const kLevelSlider = "Canvas/PausePanel/Volume/Slider";
const char* const kLevelLabel = "Canvas/PausePanel/Volume/Value";
// What has to be inactive while the tutorial is up and active once it is finished. The last entry
// belongs to the player, not to the canvas.
const char* const kHiddenByTutorial[] = {"Canvas/Joystick",    "Canvas/InteractButton",
                                         "Canvas/PauseButton", "Canvas/AdButton",
                                         "Canvas/LookArea",    "Player/Hud"};

TEST(MainMenuVolume, AFirstRunShowsSevenAndWritesNothing) {
    TempDir data;
    Game game(data.path());
    EXPECT_EQ(game.At<engine::Slider>(kMenuSlider)->value(), 7.0f);
    EXPECT_EQ(game.At<engine::Label>(kMenuLabel)->text, "7");
    // Half a second more, so that a write made some frames after the menu opens is caught too.
    game.engine.Frames(30);
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile())) << "opening the menu stores nothing";
}

TEST(MainMenuVolume, EachChangeIsShownAndStoredAtOnce) {
    struct Case {
        float slider;
        // Compared exactly, so the slider's value has to convert to the very float of the literal,
        // such as 4 to 0.4f.
        float stored;
        const char* shown;
        // The whole element with its closing tag, so that a stored 1 can't be mistaken for the
        // start of a longer number.
        const char* inFile;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "0", "<musicVolume>0</musicVolume>"},
        {10.0f, 1.0f, "10", "<musicVolume>1</musicVolume>"},
        {4.0f, 0.4f, "4", "<musicVolume>0.4</musicVolume>"},
        {12.0f, 1.0f, "10", "<musicVolume>1</musicVolume>"},  // the slider keeps its range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // A new folder and a new run for each case, so no case starts from the volume that the one
        // before it saved.
        TempDir data;
        Game game(data.path());
        // No frame runs between this call and the checks: the label, the data and the file must
        // all be up to date when SetValue returns.
        game.At<engine::Slider>(kMenuSlider)->SetValue(c.slider);
        EXPECT_EQ(game.At<engine::Label>(kMenuLabel)->text, c.shown);
        EXPECT_EQ(game.StoredVolume(), c.stored);
        EXPECT_NE(game_tests::ReadFile(game.SaveFile()).find(c.inFile), std::string::npos);
    }
}

TEST(MainMenuVolume, TheNextRunShowsTheStoredVolume) {
    TempDir data;
    {
        // The block ends the first run before the second starts. Nothing saves explicitly here, so
        // the second run depends on the change having been written when it was made.
        Game first(data.path());
        first.At<engine::Slider>(kMenuSlider)->SetValue(3.0f);
    }
    Game second(data.path());
    EXPECT_EQ(second.At<engine::Slider>(kMenuSlider)->value(), 3.0f);
    EXPECT_EQ(second.At<engine::Label>(kMenuLabel)->text, "3");
}

TEST(LevelMenu, TheTutorialShowsOnTheFirstLevelStartOnly) {
    TempDir data;
    {
        Game game(data.path());
        game.ToLevel();
        EXPECT_TRUE(game.Active("Canvas/TutorialPanel"));
        for (const char* path : kHiddenByTutorial)
            EXPECT_FALSE(game.Active(path)) << path;
        // Called directly, without the panel's button, to separate storing the flag from changing
        // the screen.
        UIManager::Instance()->SetTutorialFinished();
        // Storing it changes nothing on screen; the scene's button does that.
        EXPECT_TRUE(game.Active("Canvas/TutorialPanel"));
        EXPECT_FALSE(game.Active("Canvas/Joystick"));
        EXPECT_NE(game_tests::ReadFile(game.SaveFile()).find("<isTutorialFinished>true<"),
                  std::string::npos);
    }
    // A new run on the same folder: the flag read back from the file, not one left in memory, has
    // to keep the panel away.
    Game again(data.path());
    again.ToLevel();
    EXPECT_FALSE(again.Active("Canvas/TutorialPanel"));
    for (const char* path : kHiddenByTutorial)
        EXPECT_TRUE(again.Active(path)) << path;
}

TEST(LevelMenu, TheTutorialsButtonFinishesItAndShowsTheControlsAgain) {
    TempDir data;
    Game game(data.path());
    game.ToLevel();
    engine::GameObject* done = engine::FindByPath("Canvas/TutorialPanel/Card/Done");
    ASSERT_NE(done, nullptr);
    // Runs the calls that the scene has wired to the button. Unlike SetTutorialFinished alone,
    // they must also switch the panel off and the controls on, and do so before Press returns.
    done->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(game.Active("Canvas/TutorialPanel"));
    for (const char* path : kHiddenByTutorial)
        EXPECT_TRUE(game.Active(path)) << path;
    EXPECT_TRUE(DataManager::Instance()->gameDataSave.isTutorialFinished);
}

TEST(LevelMenu, TheSliderChangesTheLevelsAudioAndStoresIt) {
    TempDir data;
    Game game(data.path());
    game.ToLevel();
    auto* source = game.At<engine::AudioSource>("Audio");
    // With nothing saved, the default volume applies: 7 on the slider is 0.7 on the source.
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_EQ(game.At<engine::Label>(kLevelLabel)->text, "7");
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile())) << "the level start stores nothing";
    // One change has to reach four places within the call: 5 becomes 0.5 on the source, in the
    // data and in the file, and "5" on the label.
    game.At<engine::Slider>(kLevelSlider)->SetValue(5.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_EQ(game.StoredVolume(), 0.5f);
    EXPECT_EQ(game.At<engine::Label>(kLevelLabel)->text, "5");
    EXPECT_NE(game_tests::ReadFile(game.SaveFile()).find("<musicVolume>0.5<"), std::string::npos);
}

TEST(LevelMenu, PauseThenHomeArrivesInTheMenuAtNormalSpeed) {
    TempDir data;
    Game game(data.path());
    game.ToLevel();
    UIManager* ui = UIManager::Instance();
    engine::Time().timeScale = 0.3f;  // a slow-motion dip under way
    // Unpausing sets the speed to 1 and does not bring back the 0.3 from before, although no pause
    // came first.
    ui->PauseGame(false);
    EXPECT_EQ(engine::Time().timeScale, 1.0f);
    ui->PauseGame(true);
    EXPECT_EQ(engine::Time().timeScale, 0.0f);
    // Pressed while paused, at time scale 0. The speed has to be back at 1 as soon as the call
    // returns, before the menu has loaded.
    ui->HomeButton();
    EXPECT_EQ(engine::Time().timeScale, 1.0f);
    EXPECT_TRUE(game.Active("Systems/LoadingScreen")) << "home goes behind the loading screen";
    game.engine.Frames(3);
    ASSERT_NE(engine::Scenes().activeScene(), nullptr);
    EXPECT_EQ(engine::Scenes().activeScene()->name, "MainMenu");
    EXPECT_EQ(engine::Time().timeScale, 1.0f);
    // A scaled frame time above zero shows that the menu's frames really advance, beyond the
    // setting being right.
    EXPECT_GT(engine::Time().deltaTime, 0.0f);
}

TEST(LevelMenu, PauseHoldsThePerformanceWhereItIsAndHomeStopsIt) {
    // One whose clip outlasts its dance (it would end the performance on a
    // stopped clip) and one whose dance outlasts its clip (it would replay it).
    for (const char* performer : {"Cast/Rivet", "Cast/Bramble"}) {
        SCOPED_TRACE(performer);
        TempDir data;
        Game game(data.path());
        // Set in memory before the level loads, because a first run would otherwise open it with
        // the tutorial up.
        DataManager::Instance()->gameDataSave.isTutorialFinished = true;
        game.ToLevel();
        auto* character = game.At<encore::Character>(performer);
        auto* source = game.At<engine::AudioSource>("Audio");
        // Reads the character's field by name on each call, so every check sees its current state.
        auto performing = [&] {
            return testing_support::FieldOf(*character, "isPerforming").get<bool>();
        };
        character->PlayInteraction();
        game.engine.Frames(30);
        // Thirty frames of 1/60 s put the clip at about 0.5 s. The tolerance of 0.02 allows for
        // roughly one frame.
        const float heldAt = source->time();
        EXPECT_NEAR(heldAt, 0.5f, 0.02f);
        UIManager::Instance()->PauseGame(true);
        game.engine.Frames(420);  // longer than either clip or dance
        EXPECT_TRUE(source->isPaused());
        EXPECT_FALSE(source->isPlaying());
        // An exact comparison: seven seconds of paused frames must not move the position at all.
        EXPECT_EQ(source->time(), heldAt);
        EXPECT_EQ(source->clip, character->clip);
        EXPECT_TRUE(performing());
        UIManager::Instance()->PauseGame(false);
        // Another half second of play, so the clip should be near 1.0 s. A clip restarted from the
        // beginning would be near 0.5 s and fail.
        game.engine.Frames(30);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), heldAt + 0.5f, 0.02f) << "on from the same point";
        EXPECT_TRUE(performing());

        // Home is pressed from the paused state, so it must both end the performance and clear the
        // hold on the source. No frame runs before the checks.
        UIManager::Instance()->PauseGame(true);
        UIManager::Instance()->HomeButton();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(source->isPaused()) << "stopped, not held";
        EXPECT_FALSE(performing()) << "the performance is over, so nothing plays it on";
    }
}

TEST(LevelMenu, TheBackKeyAndLosingFocusPauseBehindThePausePanel) {
    enum class Away { BackKey, FocusLost };
    for (Away away : {Away::BackKey, Away::FocusLost}) {
        SCOPED_TRACE(away == Away::BackKey ? "back key" : "focus lost");
        TempDir data;
        Game game(data.path());
        DataManager::Instance()->gameDataSave.isTutorialFinished = true;
        game.ToLevel();
        // Noted before the pause, to show below that pausing leaves the volume as it was.
        const float volume = game.At<engine::AudioSource>("Audio")->volume();
        if (away == Away::BackKey)
            engine::InputSystem::Current()->InjectKeyDown(engine::KeyCode::Escape);
        else
            engine::Application().isFocused = false;
        // The key or the lost focus is noticed while frames run, not at the moment it is set, so
        // the panel is checked after two of them.
        game.engine.Frames(2);
        EXPECT_TRUE(game.Active("Canvas/PausePanel"));
        EXPECT_EQ(engine::Time().timeScale, 0.0f);
        EXPECT_EQ(game.At<engine::AudioSource>("Audio")->volume(), volume)
            << "nothing else changes";
        engine::Application().isFocused = true;
        // Resume hides the panel and restores normal speed.
        game.At<engine::Button>("Canvas/PausePanel/ResumeButton")->Press();
        EXPECT_FALSE(game.Active("Canvas/PausePanel"));
        EXPECT_EQ(engine::Time().timeScale, 1.0f);
    }
}

TEST(BackKey, ACardThatIsUpAnswersItThroughItsOwnButton) {
    TempDir data;
    Game game(data.path());
    // One full press: down, a frame, up, a frame. Without the release, the next call would not be
    // a new press of the key.
    auto back = [&] {
        engine::InputSystem::Current()->InjectKeyDown(engine::KeyCode::Escape);
        game.engine.Frames(1);
        engine::InputSystem::Current()->InjectKeyUp(engine::KeyCode::Escape);
        game.engine.Frames(1);
    };
    // The menu: back asks before quitting, back again means Stay.
    back();
    EXPECT_TRUE(game.Active("Canvas/QuitPanel"));
    back();
    EXPECT_FALSE(game.Active("Canvas/QuitPanel"));
    EXPECT_FALSE(engine::Application().quitRequested);

    // A first level: back on the tutorial is "Got it!", and only the next one pauses.
    game.ToLevel();
    ASSERT_TRUE(game.Active("Canvas/TutorialPanel"));
    // One press must do one thing. It finishes the tutorial as its button does, and must not pause
    // the game as well.
    back();
    EXPECT_FALSE(game.Active("Canvas/TutorialPanel"));
    EXPECT_FALSE(game.Active("Canvas/PausePanel"));
    EXPECT_EQ(engine::Time().timeScale, 1.0f);
    EXPECT_TRUE(DataManager::Instance()->gameDataSave.isTutorialFinished);
    for (const char* path : kHiddenByTutorial)
        EXPECT_TRUE(game.Active(path)) << path;
    back();
    EXPECT_TRUE(game.Active("Canvas/PausePanel"));
    EXPECT_EQ(engine::Time().timeScale, 0.0f);
}

TEST(LevelMenu, AFingerHeldOnTheLookAreaDoesNotSpinThePausedView) {
    TempDir data;
    Game game(data.path());
    DataManager::Instance()->gameDataSave.isTutorialFinished = true;
    game.ToLevel();
    engine::InputSystem* input = engine::InputSystem::Current();
    engine::Transform& body = engine::FindByPath("Player")->transform();
    // A drag that is still going on when the game pauses: the finger goes down, moves 20 units to
    // the right and is not lifted.
    input->InjectDown(0, {1200.0f, 700.0f});
    game.engine.Frames(1);
    input->InjectMove(0, {1220.0f, 700.0f});
    game.engine.Frames(1);
    UIManager::Instance()->PauseGame(true);
    // Lets the frame of the pause itself pass before the yaw is noted, so the comparison covers
    // paused frames alone.
    game.engine.Frames(1);
    const float yaw = body.localEulerAngles().y;
    game.engine.Frames(30);
    EXPECT_NEAR(body.localEulerAngles().y, yaw, 1e-3f);
    // Lifting the finger must not turn the view either.
    input->InjectUp(0);
    game.engine.Frames(2);
    EXPECT_NEAR(body.localEulerAngles().y, yaw, 1e-3f);
}

TEST(LevelMenu, AnEmptyListToHideDoesNothing) {
    TestEngine engine(TestEngine::Fixture("game-core-bare"));
    ASSERT_TRUE(engine->Start());
    // Added to a bare scene with nothing assigned, so the manager has no objects to hide.
    UIManager* ui = game_tests::AddManager<UIManager>("UI");
    // Takes out what start-up logged, so the last check sees the lines of the two calls alone.
    engine.Log();
    ui->DeactivateObjectsOnTutorial(true);
    ui->DeactivateObjectsOnTutorial(false);
    EXPECT_EQ(engine.Log(), std::vector<std::string>{});
}

TEST(NumberText, WritesTheShortestNumberWithTheGivenSeparator) {
    struct Case {
        float value;
        char separator;
        const char* text;
    };
    // Whole numbers have no separator, so 7 reads "7" with either one, and 0.1f must read "0.1"
    // without the float's rounding error.
    for (const Case& c : {Case{7.0f, '.', "7"}, Case{10.0f, '.', "10"}, Case{0.0f, '.', "0"},
                          Case{3.5f, '.', "3.5"}, Case{0.1f, '.', "0.1"}, Case{3.5f, ',', "3,5"},
                          Case{7.0f, ',', "7"}, Case{0.7f, ',', "0,7"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encore::NumberToText(c.value, c.separator), c.text);
    }
}

TEST(NumberText, TakesThePlayersSeparatorFromThePlatformsLocales) {
    // No de_DE locale need be installed on the machine: the platform's word is enough.
    testing_support::ScopedEnv env;
    // LANGUAGE and SDL's hint could also name a preferred locale. With both cleared, LANG decides.
    env.Set("LANGUAGE", std::nullopt);
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
    env.Set("LANG", "de_DE.UTF-8");
    // With no separator given, it comes from the locale: a comma for German. The 7 below has no
    // fraction, so the comma doesn't appear.
    EXPECT_EQ(encore::NumberToText(3.5f), "3,5");
    EXPECT_EQ(encore::NumberToText(7.0f), "7");
    env.Set("LANG", "en_GB.UTF-8");
    EXPECT_EQ(encore::NumberToText(3.5f), "3.5") << "a language changed in the run shows at once";
}

}  // namespace

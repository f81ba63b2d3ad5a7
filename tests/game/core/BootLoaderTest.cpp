// The game's own start-up: the boot scene hands over to the main menu behind
// the loading screen, its Systems object stays, and a level loads from there
// behind the loading screen.
#include <gtest/gtest.h>

#include "engine/scene/ObjectPath.h"
#include "game/core/BootLoader.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/util/SlowMotionManager.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::DataManager;
using encore::GameManager;
using testing_support::TestEngine;

/// Notes, late in each frame (before it is drawn), whether the loading screen shows.
class ScreenWatch : public engine::Component {
  public:
    std::vector<bool> shown;

  protected:
    void LateUpdate() override {
        engine::GameObject* screen = engine::FindByPath("Systems/LoadingScreen");
        shown.push_back(screen && screen->activeInHierarchy());
    }
};

std::string ActiveScene() {
    engine::Scene* scene = engine::Scenes().activeScene();
    return scene ? scene->name : "";
}

TEST(BootLoader, BootsIntoTheMainMenuAndOnToALevel) {
    TestEngine game(TestEngine::GameAssets());
    ASSERT_TRUE(game->Start());
    ASSERT_EQ(ActiveScene(), "Boot");
    ASSERT_NE(engine::FindByPath("BootLoader"), nullptr);
    auto* watch = testing_support::SpawnObject("Watch", &engine::Scenes().persistentScene())
                      ->AddComponent<ScreenWatch>();

    game.Frames(2);
    // The boot scene has no camera: its frame is drawn with the loading
    // screen over it, and the menu's first frame without.
    EXPECT_EQ(watch->shown, (std::vector<bool>{true, false}));
    ASSERT_EQ(ActiveScene(), "MainMenu") << testing::PrintToString(game.Log());
    EXPECT_EQ(engine::Scenes().loadedScenes().size(), 1u);
    EXPECT_EQ(engine::FindByPath("BootLoader"), nullptr) << "the boot scene is gone";
    engine::GameObject* systems = engine::FindByPath("Systems");
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(systems->scene(), &engine::Scenes().persistentScene());
    GameManager* manager = systems->GetComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameManager::Instance(), manager);
    ASSERT_NE(systems->GetComponent<DataManager>(), nullptr);
    EXPECT_EQ(DataManager::Instance(), systems->GetComponent<DataManager>());
    engine::GameObject* loadingScreen = engine::FindByPath("Systems/LoadingScreen");
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_FALSE(loadingScreen->activeSelf());

    manager->LoadScene("Level");
    EXPECT_TRUE(loadingScreen->activeSelf());
    game.Frames(2);
    EXPECT_EQ(ActiveScene(), "Level") << testing::PrintToString(game.Log());
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(manager->_currentScene, "Level");
    EXPECT_NE(encore::SlowMotionManager::Instance(), nullptr);
    EXPECT_EQ(engine::FindByPath("Systems"), systems);
}

}  // namespace

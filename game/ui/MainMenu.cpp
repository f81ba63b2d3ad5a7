#include "game/ui/MainMenu.h"

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace encore {

void MainMenu::Reflect(engine::TypeInfo<MainMenu>& t) {
    t.Operation("PlayButton", &MainMenu::PlayButton).Operation("Exit", &MainMenu::Exit);
}

void MainMenu::PlayButton() {
    if (GameManager* game = GameManager::InstanceFor("MainMenu")) game->LoadScene(kLevelScene);
}

void MainMenu::Exit() {
    engine::Application().Quit();
}

}  // namespace encore

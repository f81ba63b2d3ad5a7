#include "game/core/BootLoader.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace encore {

void BootLoader::Reflect(engine::TypeInfo<BootLoader>&) {}

void BootLoader::Start() {
    engine::Log::Info("BootLoader: starting the game");
    // The boot scene has no camera: without the loading screen its frame is
    // plain sky, and it stays on screen while the menu loads and draws its
    // first frame.
    if (GameManager* manager = GameManager::Instance()) manager->ShowLoadingScreen(true);
    StartCoroutine(LoadFirstScene());
}

void BootLoader::OnDestroy() {
    // The boot scene goes when the menu has loaded, before the menu's first frame.
    if (GameManager* manager = GameManager::Instance()) manager->ShowLoadingScreen(false);
}

engine::Routine BootLoader::LoadFirstScene() {
    engine::Scenes().LoadScene(1);
    co_await engine::NextFrame{};
}

}  // namespace encore

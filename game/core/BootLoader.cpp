#include "game/core/BootLoader.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void BootLoader::Reflect(engine::TypeInfo<BootLoader>&) {}

void BootLoader::Start() {
    engine::Debug::Log("BootLoader: starting the game");
    StartCoroutine(LoadFirstScene());
}

engine::Routine BootLoader::LoadFirstScene() {
    engine::Scenes().LoadScene(1);
    co_await engine::NextFrame{};
}

}  // namespace encore

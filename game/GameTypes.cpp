#include "game/GameTypes.h"

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/core/BootLoader.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/interaction/Character.h"
#include "game/interaction/LevelManager.h"
#include "game/ui/AudioManager.h"
#include "game/util/FrameTimeOverlay.h"
#include "game/util/SlowMotionManager.h"

namespace encore {

void RegisterGameTypes() {
    using engine::TypeRegistry;
    engine::RegisterEngineTypes();
    TypeRegistry::Register<GameManager>("GameManager");
    TypeRegistry::Register<DataManager>("DataManager");
    TypeRegistry::Register<BootLoader>("BootLoader");
    TypeRegistry::Register<SlowMotionManager>("SlowMotionManager");
    TypeRegistry::Register<AudioManager>("AudioManager");
    TypeRegistry::Register<Character>("Character");
    TypeRegistry::Register<LevelManager>("LevelManager");
    TypeRegistry::Register<FrameTimeOverlay>("FrameTimeOverlay");
}

}  // namespace encore

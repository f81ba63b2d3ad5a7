/*
 * Puts the game's components into the same type registry the engine's own types use, after having
 * the engine register those. One call to the function below therefore covers both sets. Each entry
 * pairs a class with a fixed string, and the registry is a static interface, so nothing is kept
 * here.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/core/BootLoader.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/interaction/Character.h"
#include "game/interaction/InteractButton.h"
#include "game/interaction/InteractionManager.h"
#include "game/interaction/LevelManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/player/CameraEffects.h"
#include "game/player/CameraHandler.h"
#include "game/player/CameraTouchRotator.h"
#include "game/player/FirstPersonController.h"
#include "game/player/ShowcaseDriver.h"
#include "game/ui/AdsManager.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/CaptionBar.h"
#include "game/ui/ControlsText.h"
#include "game/ui/FocusLossHandler.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SettingsCard.h"
#include "game/ui/TimedNotice.h"
#include "game/ui/UIManager.h"
#include "game/util/FrameTimeOverlay.h"
#include "game/util/OnCollisionEvent.h"
#include "game/util/SlowMotionManager.h"

namespace encore {

// A new component needs two edits here: its header among the includes, since Register is
// instantiated with the class itself, and a line in the list. Plain records are not listed even
// when they have a Reflect function: GameData, for one, is reached through the gameDataSave state
// that DataManager reflects.
void RegisterGameTypes() {
    using engine::TypeRegistry;
    // The engine's types go in first, so a caller of this function need not register them
    // separately.
    engine::RegisterEngineTypes();
    // Each string is written out by hand and does not follow a renamed class, so a rename has to
    // decide whether the registered name changes as well.
    TypeRegistry::Register<GameManager>("GameManager");
    TypeRegistry::Register<DataManager>("DataManager");
    TypeRegistry::Register<BootLoader>("BootLoader");
    TypeRegistry::Register<SlowMotionManager>("SlowMotionManager");
    TypeRegistry::Register<AudioManager>("AudioManager");
    TypeRegistry::Register<Character>("Character");
    TypeRegistry::Register<LevelManager>("LevelManager");
    TypeRegistry::Register<FrameTimeOverlay>("FrameTimeOverlay");
    TypeRegistry::Register<InteractionManager>("InteractionManager");
    TypeRegistry::Register<PlayerManager>("PlayerManager");
    TypeRegistry::Register<InteractButton>("InteractButton");
    TypeRegistry::Register<AdsManager>("AdsManager");
    TypeRegistry::Register<OnCollisionEvent>("OnCollisionEvent");
    TypeRegistry::Register<MainMenu>("MainMenu");
    TypeRegistry::Register<UIManager>("UIManager");
    TypeRegistry::Register<BackButtonHandler>("BackButtonHandler");
    TypeRegistry::Register<FocusLossHandler>("FocusLossHandler");
    TypeRegistry::Register<TimedNotice>("TimedNotice");
    TypeRegistry::Register<CameraTouchRotator>("CameraTouchRotator");
    TypeRegistry::Register<FirstPersonController>("FirstPersonController");
    TypeRegistry::Register<CameraHandler>("CameraHandler");
    TypeRegistry::Register<CameraEffects>("CameraEffects");
    TypeRegistry::Register<ShowcaseDriver>("ShowcaseDriver");
    TypeRegistry::Register<SettingsCard>("SettingsCard");
    TypeRegistry::Register<CaptionBar>("CaptionBar");
    TypeRegistry::Register<ControlsText>("ControlsText");
    TypeRegistry::Register<ButtonFeedback>("ButtonFeedback");
}

}  // namespace encore

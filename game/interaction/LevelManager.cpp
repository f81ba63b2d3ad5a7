/*
 * Clears the stage for InteractButton's next performance by resetting the listed characters and
 * then stopping the audio clip.
 */
#include "game/interaction/LevelManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioManager.h"

namespace encore {

void LevelManager::Reflect(engine::TypeInfo<LevelManager>& t) {
    t.Field("characters", &LevelManager::characters)
        .Operation("ResetAllCharacters", &LevelManager::ResetAllCharacters);
}

void LevelManager::ResetAllCharacters() {
    // Entries that yield null are skipped, and an empty list still stops the clip.
    for (auto& character : characters)
        if (Character* c = character.Get()) c->Reset();
    if (AudioManager* audio = AudioManager::InstanceFor("LevelManager", &warnedNoAudio))
        audio->StopClip();
}

}  // namespace encore

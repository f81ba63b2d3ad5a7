// Holds the level's characters and returns all of them to idle at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/interaction/Character.h"

namespace encore {

class LevelManager : public engine::Component {
  public:
    std::vector<engine::Ref<Character>> characters;

    /// Resets every character in order, then stops the shared audio source.
    void ResetAllCharacters();

    static void Reflect(engine::TypeInfo<LevelManager>& t);

  private:
    bool warnedNoAudio = false;
};

}  // namespace encore

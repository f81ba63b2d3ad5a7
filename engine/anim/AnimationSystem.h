// Advances every animator after the frame's routines and writes the sampled
// (and, during a cross-fade, blended) pose to the transforms below it.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

class Animator;

class AnimationSystem : public Subsystem {
  public:
    void AfterUpdate() override;

    /// Animators enabled in the running game, in the order they were enabled.
    void Add(Animator* animator);
    void Remove(Animator* animator);

  private:
    std::vector<Ref<Animator>> animators;
};

}  // namespace engine

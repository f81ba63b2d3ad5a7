// Advances every animator after the frame's routines and writes the sampled
// (and, during a cross-fade, blended) pose to the transforms below it.
#pragma once

#include "engine/Engine.h"

namespace engine {

class AnimationSystem : public Subsystem {
  public:
    void AfterUpdate() override;
};

}  // namespace engine

#include "engine/anim/AnimationSystem.h"

namespace engine {

void AnimationSystem::AfterUpdate() {}

}  // namespace engine

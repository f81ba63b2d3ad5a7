/*
 * Keeps the enabled animators in a list without duplicates and, once a frame, moves each live,
 * enabled one forward before writing its pose.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Lifecycle.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators.begin(), animators.end(), animator) == animators.end())
        animators.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    std::erase_if(animators, [&](const Ref<Animator>& a) { return a == animator; });
}

void AnimationSystem::AfterUpdate() {
    float dt = Time().deltaTime;
    // A snapshot: an animator's work may enable or disable others.
    std::vector<Ref<Animator>> now = animators;
    for (const Ref<Animator>& ref : now) {
        Animator* a = ref.Get();
        // An animator disabled or destroyed earlier in this pass is skipped; one added during it
        // waits for the next frame.
        if (!a || !a->isActiveAndEnabled()) continue;
        Lifecycle::Guard(*a, "animation", [&] {
            a->Advance(dt * a->speed);
            a->ApplyPose();
        });
    }
    std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine

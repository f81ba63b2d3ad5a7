// The walking step both walkers ask the physics for: the change from the
// body's velocity to the target one, each horizontal axis held to a limit and
// none vertically, so gravity and jumps keep the vertical velocity to themselves.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace encore {

/// A change smaller than this on an axis (units per second) is none: a body
/// resting on the floor keeps a residue of the physics solver's (some 3e-8)
/// that is no push, so a sprint key held while standing still starts nothing.
inline constexpr float kRestingVelocityChange = 1e-4f;

inline glm::vec3 VelocityChange(const glm::vec3& target, const glm::vec3& current,
                                float maxChange) {
    glm::vec3 change = target - current;
    change.x = std::clamp(change.x, -maxChange, maxChange);
    change.z = std::clamp(change.z, -maxChange, maxChange);
    change.y = 0.0f;
    for (int axis : {0, 2})
        if (std::abs(change[axis]) < kRestingVelocityChange) change[axis] = 0.0f;
    return change;
}

}  // namespace encore

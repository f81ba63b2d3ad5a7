// The walking step both walkers ask the physics for: the change from the
// body's velocity to the target one, each horizontal axis held to a limit and
// none vertically, so gravity and jumps keep the vertical velocity to themselves.
#pragma once

#include <algorithm>

#include <glm/vec3.hpp>

namespace encore {

inline glm::vec3 VelocityChange(const glm::vec3& target, const glm::vec3& current,
                                float maxChange) {
    glm::vec3 change = target - current;
    change.x = std::clamp(change.x, -maxChange, maxChange);
    change.z = std::clamp(change.z, -maxChange, maxChange);
    change.y = 0.0f;
    return change;
}

}  // namespace encore

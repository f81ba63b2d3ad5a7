// What a physics object's pose was last worked out from: the local position,
// rotation and scale of its Transform and of each parent above it. A sync
// compares these few numbers instead of working the world pose out through
// the parent chain, so an object that did not move costs a short walk.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

class PoseStamp {
  public:
    /// True when `from` and its parents up to the root are the same
    /// Transforms holding the same local values as when the stamp was taken.
    bool Matches(const GameObject& from) const;
    /// Notes the chain as it is now.
    void Take(const GameObject& from);

  private:
    struct Link {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Link> links;  // `from` first; empty until taken
};

}  // namespace engine

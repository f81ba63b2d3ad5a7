// What a physics object's pose was last worked out from: the local position,
// rotation and scale of its Transform and of each parent above it. A sync
// compares these few numbers instead of working the world pose out through
// the parent chain, so an object that did not move costs a short walk.
#pragma once

#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class PoseStamp {
  public:
    /// True when `from` and its parents up to the root are the same
    /// Transforms holding the same local values as when the stamp was taken.
    /// Inline: every query asks it of each collider it can hit.
    bool Matches(const GameObject& from) const {
        const Link* link = links.data();
        const Link* end = link + links.size();
        for (const GameObject* o = &from; o; o = o->parent(), ++link) {
            if (link == end) return false;
            const Transform& t = o->transform();
            if (link->transform != &t || !SameBits(link->position, t.localPosition) ||
                !SameBits(link->rotation, t.localRotation) || !SameBits(link->scale, t.localScale))
                return false;
        }
        return link == end && end != links.data();
    }
    /// Notes the chain as it is now.
    void Take(const GameObject& from);

  private:
    /// The same bits: a value written back unchanged reads as unmoved, and a
    /// NaN as the same NaN (its pose was worked out from it already).
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    struct Link {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Link> links;  // `from` first; empty until taken
};

}  // namespace engine

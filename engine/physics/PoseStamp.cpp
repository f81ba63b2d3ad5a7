/*
 * Records the local values of an object and its parents, nearest first, the order in which Matches
 * walks them.
 */
#include "engine/physics/PoseStamp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void PoseStamp::Take(const GameObject& from) {
    links.clear();
    for (const GameObject* o = &from; o; o = o->parent()) {
        const Transform& t = o->transform();
        links.push_back({&t, t.localPosition, t.localRotation, t.localScale});
    }
}

}  // namespace engine

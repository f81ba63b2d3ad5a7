#include "engine/physics/PoseStamp.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

/// The same bits: a value written back unchanged reads as unmoved, and a NaN
/// as the same NaN (its pose was worked out from it already).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool PoseStamp::Matches(const GameObject& from) const {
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

void PoseStamp::Take(const GameObject& from) {
    links.clear();
    for (const GameObject* o = &from; o; o = o->parent()) {
        const Transform& t = o->transform();
        links.push_back({&t, t.localPosition, t.localRotation, t.localScale});
    }
}

}  // namespace engine

// Finding the renderer's components in the running game: the first enabled
// component of a type on an active object, in scene order.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::render_detail {

/// Visits every active object of the loaded scenes (persistent ones first),
/// depth first; stops when `visit` returns true.
inline bool VisitActive(GameObject& o, const std::function<bool(GameObject&)>& visit) {
    if (!o.activeSelf()) return false;
    if (visit(o)) return true;
    for (auto& child : o.children())
        if (VisitActive(*child, visit)) return true;
    return false;
}

inline void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) {
    if (!World::HasCurrent()) return;
    for (auto* roots : World::Current().AllRootLists())
        for (auto& root : *roots)
            if (VisitActive(*root, visit)) return;
}

/// The first enabled component of type T on an active object that passes `accept`.
template <class T>
T* FindFirstEnabled(const std::function<bool(const GameObject&)>& accept = nullptr) {
    T* found = nullptr;
    VisitActiveObjects([&](GameObject& o) {
        if (accept && !accept(o)) return false;
        for (auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

}  // namespace engine::render_detail

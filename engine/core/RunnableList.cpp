/*
 * Caches, per hook, the components to call, and gathers all the lists again when changes differs
 * from its value at the last gathering. The walk is depth first, so a parent's components come
 * before its children's.
 */
#include "engine/core/RunnableList.h"

#include <iterator>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/World.h"

namespace engine {

void RunnableList::Gather(GameObject& o) {
    // Component::emptyHooks's bit for each Hook, in its order.
    static constexpr std::uint8_t bits[] = {Component::kFixedUpdate, Component::kUpdate,
                                            Component::kLateUpdate, Component::kOnGUI};
    // Checks only the count; a reordered Hook would still compile and fill the wrong lists.
    static_assert(std::size(bits) == std::extent_v<decltype(lists)>);
    // An inactive object ends the walk here, its whole subtree included.
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (!Lifecycle::Runnable(*c)) continue;
        for (size_t h = 0; h < std::size(lists); ++h)
            if (!(c->emptyHooks & bits[h])) lists[h].push_back(c.get());
    }
    for (auto& child : o.children())
        Gather(*child);
}

const std::vector<Component*>& RunnableList::Get(const World& world, Hook hook) {
    if (gatheredAt != changes) {
        gatheredAt = changes;
        for (auto& list : lists)
            list.clear();
        for (auto* roots : world.AllRootLists())
            for (auto& r : *roots)
                Gather(*r);
    }
    return lists[static_cast<size_t>(hook)];
}

}  // namespace engine

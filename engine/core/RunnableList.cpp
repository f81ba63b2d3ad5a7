#include "engine/core/RunnableList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void Gather(GameObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (Lifecycle::Runnable(*c)) out.push_back(c.get());
    for (auto& child : o.children())
        Gather(*child, out);
}

}  // namespace

const std::vector<Component*>& RunnableList::Get(const World& world) {
    if (gatheredAt == changes) return components;
    gatheredAt = changes;
    components.clear();
    for (auto* roots : world.AllRootLists())
        for (auto& r : *roots)
            Gather(*r, components);
    return components;
}

}  // namespace engine

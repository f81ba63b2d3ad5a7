// The components whose frame hooks (FixedUpdate, Update, LateUpdate, OnGUI)
// run, in scene order: every loaded scene's objects depth first, each object's
// components in order. The list is gathered again only after something that
// decides it has changed (an object or component added, removed, moved,
// activated, enabled, started or marked for destruction), so a frame in which
// nothing of that happens walks no tree. Each hook has a list of its own that
// leaves out the components whose type does not have that hook.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;

class RunnableList {
  public:
    enum class Hook { FixedUpdate, Update, LateUpdate, OnGUI };

    /// The object model calls this on every change that may add a component
    /// to the list, drop one or change its order.
    static void Changed() { ++changes; }

    /// The runnable components of `world`'s loaded scenes that have `hook`,
    /// gathered again if something changed since the last call. A hook may
    /// change the tree while the caller walks the list: the list itself
    /// changes only on the next call.
    const std::vector<Component*>& Get(const World& world, Hook hook);

  private:
    void Gather(GameObject& o);

    static inline std::uint64_t changes = 1;
    std::uint64_t gatheredAt = 0;
    std::vector<Component*> lists[4];  // by Hook
};

}  // namespace engine

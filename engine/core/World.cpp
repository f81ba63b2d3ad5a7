/*
 * Tracks the running world and carries out deferred starts and destruction. Worlds nest like a
 * stack: each puts back the one it replaced, so they must be destroyed in reverse order of
 * creation. Marking only flags and queues; the work happens when RunPendingStarts or DestroyMarked
 * hands the queues to Lifecycle, skipping references that no longer resolve.
 */
#include "engine/core/World.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RunnableList.h"

namespace engine {
namespace {

World* current = nullptr;

}  // namespace

World::World() : previous(current) {
    current = this;
}

World::~World() {
    current = previous;
}

World& World::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool World::HasCurrent() {
    return current != nullptr;
}

TimeState& Time() {
    return World::Current().time;
}

ApplicationState& Application() {
    return World::Current().app;
}

void World::MarkForDestroy(GameObject* object) {
    destroyObjects.emplace_back(object);
    object->destroyMarked = true;
    RunnableList::Changed();
    // Flags the components of the whole subtree, though only the top object is queued.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            c->destroyMarked = true;
        for (auto& child : o->children())
            stack.push_back(child.get());
    }
}

void World::MarkForDestroy(Component* component) {
    if (component == &component->transform()) return;  // an object keeps its Transform
    component->destroyMarked = true;
    RunnableList::Changed();
    destroyComponents.emplace_back(component);
}

void World::QueueStart(Component* component) {
    pendingStarts.emplace_back(component);
}

void World::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        // Moved out first, since a start may queue more: those land in the empty queue, not in the
        // vector being walked, and the outer loop runs them before returning.
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        for (auto& ref : batch)
            if (Component* c = ref.Get()) Lifecycle::StartIfPending(*c);
    }
}

void World::DestroyMarked() {
    // Repeats until both queues are empty, as a destruction may mark more; in each round
    // components go before objects.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) Lifecycle::DestroyNow(*c);
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) Lifecycle::DestroyNow(*o);
    }
}

}  // namespace engine

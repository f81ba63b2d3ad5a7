// What the object model and the facilities need from the running game, kept
// below them: time, the application state, routines, delayed calls, the
// pending starts and destroy queues, every loaded scene's roots, and the
// facilities and services by type. The Engine owns one and runs its frames;
// nothing under engine/ but the Engine itself needs to know the Engine.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneRoots.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The running world; throws std::logic_error when there is none.
    static World& Current();
    static bool HasCurrent();

    TimeState time;
    ApplicationState app;
    RoutineScheduler routines;
    DelayedCalls delayedCalls;

    /// A facility or service by its exact type, or nullptr.
    template <class T>
    T* Find() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    void Provide(T* service) {
        if (service)
            services[std::type_index(typeid(T))] = service;
        else
            services.erase(std::type_index(typeid(T)));
    }

    void Withdraw(std::type_index type) { services.erase(type); }

    /// Who knows the loaded scenes (the scene manager) answers this.
    std::function<RootList()> rootLists;
    /// Every loaded scene's roots in scene order: persistent objects first.
    RootList AllRootLists() const { return rootLists ? rootLists() : RootList{}; }

    // The object model's queues: starts before the next update, destruction at
    // the end of the frame.
    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);
    void QueueStart(Component* component);
    void RunPendingStarts();
    void DestroyMarked();

  private:
    std::unordered_map<std::type_index, void*> services;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    World* previous = nullptr;
};

TimeState& Time();
ApplicationState& Application();

}  // namespace engine

// The engine's side of the component hooks: which hook runs when an object
// becomes live, is activated, deactivated or destroyed. Every hook call is
// guarded so that a throwing component logs one line and the frame goes on.
#pragma once

#include <exception>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class Lifecycle {
  public:
    /// Makes a detached tree part of the running game: Awake and OnEnable for
    /// every component that is active in the hierarchy, in scene order.
    static void MakeLive(GameObject& root);
    /// Runs Awake/OnEnable for what the activation of `object` switched on.
    static void OnActivated(GameObject& object);
    /// Runs OnDisable for what the deactivation of `object` switched off.
    static void OnDeactivated(GameObject& object);
    /// Awake (once) and OnEnable for a component whose object is live and active.
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    /// Runs OnDisable and OnDestroy over the subtree, then deletes it.
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& c);
    /// Start for a component that has not started and is active and enabled.
    static void StartIfPending(Component& c);

    static bool Runnable(const Component& c) {
        return c.started && c.enabledCalled && !c.destroyMarked;
    }
    static void Update(Component& c) {
        Guard(c, "Update", [&] { c.Update(); });
    }
    static void FixedUpdate(Component& c) {
        Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); });
    }
    static void LateUpdate(Component& c) {
        Guard(c, "LateUpdate", [&] { c.LateUpdate(); });
    }
    static void OnGUI(Component& c) {
        Guard(c, "OnGUI", [&] { c.OnGUI(); });
    }
    static void CollisionEnter(Component& c, const Collision& collision) {
        Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
    }
    static void TriggerEnter(Component& c, Collider& other) {
        Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
    }

    /// Runs `body` for `c`; an exception becomes one log line naming the hook.
    template <class F>
    static void Guard(Component& c, const char* hook, F&& body) {
        try {
            body();
        } catch (...) {
            Report(c, hook, std::current_exception());
        }
    }

  private:
    static void Report(Component& c, const char* hook, std::exception_ptr error);
};

}  // namespace engine

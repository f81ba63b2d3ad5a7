/*
 * Takes components through Awake, OnEnable, a queued Start, OnDisable and OnDestroy. A tree enters
 * through MakeLive and leaves through DestroyNow; activation and enabling in between end in the
 * same EnableComponent and DisableComponent. The flags awoken, enabledCalled and started keep
 * hooks paired and unrepeated, and each is changed before its hook runs, so a hook that leads back
 * here finds the new state.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <vector>

#include "engine/core/ExceptionText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunnableList.h"
#include "engine/core/SceneRoots.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void CollectPreorder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& child : o.children())
        CollectPreorder(*child, out);
}

}  // namespace

void Lifecycle::Report(Component& c, const char* hook, std::exception_ptr error) {
    Log::Errorf("{} on '{}': {} failed: {}", c.TypeName(), c.gameObject().name, hook,
                DescribeException(error));
}

void Lifecycle::MakeLive(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectPreorder(root, objects);
    // Every object is live before the first hook runs, so an Awake that activates an object deeper
    // in the tree gets that object's hooks run too.
    for (GameObject* o : objects)
        o->live = true;
    RunnableList::Changed();
    OnActivated(root);
}

void Lifecycle::OnActivated(GameObject& object) {
    std::vector<GameObject*> objects;
    CollectPreorder(object, objects);
    // A hook may destroy or deactivate objects still to come, so each is held by a Ref and checked
    // again at its turn.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (auto& ref : refs) {
        GameObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // Index loop: an Awake may add components to its own object.
        for (size_t i = 0; i < o->components().size(); ++i)
            EnableComponent(*o->components()[i]);
    }
}

void Lifecycle::OnDeactivated(GameObject& object) {
    std::vector<GameObject*> objects;
    CollectPreorder(object, objects);
    for (GameObject* o : objects) {
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            World::Current().routines.StopAll(&c);
            // Does nothing for a component whose OnEnable has not run, so branches that were
            // already inactive need no test here.
            DisableComponent(c);
        }
    }
}

void Lifecycle::EnableComponent(Component& c) {
    GameObject& o = *c.owner;
    if (!o.live || c.destroyMarked || !o.activeInHierarchy()) return;
    // Awake does not wait for the component's own enabled flag; only OnEnable does.
    if (!c.awoken) {
        c.awoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // The state is tested again because Awake may have disabled the component or deactivated its
    // object.
    if (c.enabledFlag && !c.enabledCalled && o.activeInHierarchy()) {
        c.enabledCalled = true;
        RunnableList::Changed();
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        // Disabling and enabling again before Start can queue the component twice; StartIfPending
        // lets only the first through.
        if (!c.started) World::Current().QueueStart(&c);
    }
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c.enabledCalled) return;
    c.enabledCalled = false;
    RunnableList::Changed();
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::StartIfPending(Component& c) {
    // A component disabled before its turn stays unstarted, and the next enabling queues it again.
    if (c.started || !c.enabledCalled || c.destroyMarked) return;
    c.started = true;
    RunnableList::Changed();
    Guard(c, "Start", [&] { c.Start(); });
}

void Lifecycle::DestroyNow(GameObject& object) {
    std::vector<GameObject*> objects;
    CollectPreorder(object, objects);
    // Marked before any hook runs, so a hook that calls Destroy on one of these objects changes
    // nothing.
    for (GameObject* o : objects)
        o->destroyMarked = true;
    RunnableList::Changed();
    for (GameObject* o : objects) {
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            // Marked ahead of OnDisable, so enabling the component again from that hook does not
            // bring it back.
            c.destroyMarked = true;
            World::Current().routines.StopAll(&c);
            DisableComponent(c);
            if (c.awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // Unlink and delete the subtree.
    if (GameObject* p = object.parentObject) {
        auto& siblings = p->childObjects;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](auto& s) { return s.get() == &object; });
        // Erasing the owning pointer deletes the object and all below it, so the reference is dead
        // from here on.
        if (it != siblings.end()) siblings.erase(it);
    } else if (object.rootScene) {
        object.rootScene->TakeRoot(&object).reset();
    } else {
        delete &object;  // a detached root: nothing else owns it
    }
}

void Lifecycle::DestroyNow(Component& c) {
    if (&c == &c.owner->transform()) return;  // an object always keeps its Transform
    c.destroyMarked = true;
    RunnableList::Changed();
    World::Current().routines.StopAll(&c);
    DisableComponent(c);
    if (c.awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    auto& list = c.owner->componentList;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // This deletes the component itself; nothing may touch c afterwards.
    if (it != list.end()) list.erase(it);
}

}  // namespace engine

/*
 * Builds and takes down one node of the scene tree and keeps its cached active state in step with
 * its own flag and its ancestors. State is brought up to date first and hooks are left to
 * Lifecycle, which is called only for a live object; destruction is handed to the current World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/RunnableList.h"
#include "engine/core/SceneRoots.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    // Wired by hand, so the Transform is the first component in the list and transform() works
    // from the start.
    t->owner = this;
    transformComponent = t.get();
    componentList.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points at.
    childObjects.clear();
    componentList.clear();
    RunnableList::Changed();
}

SceneRoots* GameObject::Roots() const {
    const GameObject* o = this;
    while (o->parentObject)
        o = o->parentObject;
    return o->rootScene;
}

Scene* GameObject::scene() const {
    SceneRoots* roots = Roots();
    return roots ? roots->scene() : nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
    bool value = active && (!parentObject || parentObject->activeInTree);
    // Below an object whose answer stays the same, every answer stays the same.
    if (value == activeInTree) return;
    activeInTree = value;
    for (auto& child : childObjects)
        child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool wasActive = activeInHierarchy();
    active = value;
    RefreshActiveInHierarchy();
    RunnableList::Changed();
    if (!live) return;
    // Hooks follow the answer for the hierarchy, not the flag: switching on a child of an inactive
    // parent calls none.
    if (!wasActive && activeInHierarchy()) Lifecycle::OnActivated(*this);
    if (wasActive && !activeInHierarchy()) Lifecycle::OnDeactivated(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    componentList.push_back(std::move(component));
    RunnableList::Changed();
    // On an object that is not live yet, the hooks wait until MakeLive reaches it.
    if (live && activeInHierarchy()) Lifecycle::EnableComponent(*c);
    return c;
}

void Destroy(GameObject* object) {
    if (object && !object->isMarkedForDestroy()) World::Current().MarkForDestroy(object);
}

void Destroy(Component* component) {
    if (component) World::Current().MarkForDestroy(component);
}

}  // namespace engine

#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneRoots.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    componentList.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points at.
    childObjects.clear();
    componentList.clear();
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

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (!o->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool wasActive = activeInHierarchy();
    active = value;
    if (!live) return;
    if (!wasActive && activeInHierarchy()) Lifecycle::OnActivated(*this);
    if (wasActive && !activeInHierarchy()) Lifecycle::OnDeactivated(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    componentList.push_back(std::move(component));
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

// A node of a scene: name, active flag, layer, tag, a Transform and the
// components placed on it. A game object owns its children and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class SceneRoots;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";

    Transform& transform() const { return *transformComponent; }
    GameObject* parent() const { return parentObject; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return childObjects; }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }
    /// The scene this object belongs to (through its root).
    Scene* scene() const;

    bool activeSelf() const { return active; }
    /// Active itself and every object above it (kept up to date, not walked).
    bool activeInHierarchy() const { return activeInTree; }
    /// Activates or deactivates the object; hooks run for the affected subtree.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isMarkedForDestroy() const { return destroyMarked; }

    /// Adds a component; Awake and OnEnable run at once when the object is active
    /// and already part of a running scene.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

  private:
    friend class Transform;
    friend class Lifecycle;
    friend class SceneRoots;
    friend class World;

    /// The root list of this object's scene (through its root), or nullptr.
    SceneRoots* Roots() const;
    /// Works activeInHierarchy out again here and below, after this object's
    /// own flag or its parent changed.
    void RefreshActiveInHierarchy();

    bool active = true;
    bool activeInTree = true;  // active and every ancestor active
    bool destroyMarked = false;
    bool live = false;  // part of a running scene: hooks are called
    GameObject* parentObject = nullptr;
    SceneRoots* rootScene = nullptr;  // set on root objects only
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
    std::vector<std::unique_ptr<GameObject>> childObjects;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (auto& child : childObjects)
        if (auto* c = child->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

/// Marks an object (with its children) or a component for destruction at the
/// end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine

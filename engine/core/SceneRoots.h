// The root objects that one scene owns. Core keeps them so that reparenting
// and destruction can move a root in and out of its scene without knowing
// what else a scene is (the scene facility builds on this).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class SceneRoots {
  public:
    /// `scene` is what GameObject::scene() answers for these roots.
    explicit SceneRoots(Scene* scene) : owner(scene) {}
    ~SceneRoots();
    SceneRoots(const SceneRoots&) = delete;
    SceneRoots& operator=(const SceneRoots&) = delete;

    Scene* scene() const { return owner; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return rootObjects; }
    void AddRoot(std::unique_ptr<GameObject> object);
    /// Hands over ownership of a root object (nullptr if it is not one of ours).
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  private:
    Scene* owner;
    std::vector<std::unique_ptr<GameObject>> rootObjects;
};

/// Every loaded scene's roots, in scene order.
using RootList = std::vector<const std::vector<std::unique_ptr<GameObject>>*>;

}  // namespace engine

// A named set of root objects, loaded from assets/scenes/NAME.json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
  public:
    Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}
    ~Scene();

    const std::string name;
    const int buildIndex;  ///< -1 for scenes outside the build (the persistent one)

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return rootObjects; }
    void AddRoot(std::unique_ptr<GameObject> object);
    /// Hands over ownership of a root object (nullptr if it is not one of ours).
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  private:
    std::vector<std::unique_ptr<GameObject>> rootObjects;
};

}  // namespace engine

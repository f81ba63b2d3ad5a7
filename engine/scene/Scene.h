// A named set of root objects, loaded from assets/scenes/NAME.json.
#pragma once

#include <string>

#include "engine/core/SceneRoots.h"

namespace engine {

class Scene : public SceneRoots {
  public:
    Scene(std::string sceneName, int index)
        : SceneRoots(this), name(std::move(sceneName)), buildIndex(index) {}
    ~Scene();

    const std::string name;
    const int buildIndex;  ///< -1 for scenes outside the build (the persistent one)
};

}  // namespace engine

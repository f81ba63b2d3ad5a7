#include "engine/core/SceneRoots.h"

#include <algorithm>

namespace engine {

void SceneRoots::AddRoot(std::unique_ptr<GameObject> object) {
    object->rootScene = this;
    object->parentObject = nullptr;
    rootObjects.push_back(std::move(object));
}

std::unique_ptr<GameObject> SceneRoots::TakeRoot(GameObject* object) {
    auto it = std::find_if(rootObjects.begin(), rootObjects.end(),
                           [&](auto& r) { return r.get() == object; });
    if (it == rootObjects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    rootObjects.erase(it);
    owned->rootScene = nullptr;
    return owned;
}

}  // namespace engine

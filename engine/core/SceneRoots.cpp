/*
 * Moves root objects in and out of one scene's ownership, keeps each object's pointer back to the
 * scene in step, and tells RunnableList of each change.
 */
#include "engine/core/SceneRoots.h"

#include <algorithm>

#include "engine/core/RunnableList.h"

namespace engine {

SceneRoots::~SceneRoots() {
    RunnableList::Changed();
}

void SceneRoots::AddRoot(std::unique_ptr<GameObject> object) {
    object->rootScene = this;
    object->parentObject = nullptr;
    object->RefreshActiveInHierarchy();
    rootObjects.push_back(std::move(object));
    RunnableList::Changed();
}

std::unique_ptr<GameObject> SceneRoots::TakeRoot(GameObject* object) {
    auto it = std::find_if(rootObjects.begin(), rootObjects.end(),
                           [&](auto& r) { return r.get() == object; });
    // An object that is not a root here changes nothing, so the gathered lists stay valid.
    if (it == rootObjects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    rootObjects.erase(it);
    owned->rootScene = nullptr;
    RunnableList::Changed();
    return owned;
}

}  // namespace engine

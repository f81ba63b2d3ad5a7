// Object paths: the names from the root joined with '/', where the second of
// two siblings with one name is "Name[1]", the third "Name[2]".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneRoots.h"
#include "engine/reflect/Codec.h"

namespace engine {

/// One part of a path split into its name and index: "Name[2]" is ("Name", 2),
/// "Name" is ("Name", 0).
std::pair<std::string_view, int> SplitPathPart(std::string_view part);
/// Finds an object under the given root lists (taken in order as one list).
GameObject* FindByPath(const RootList& roots, std::string_view path);
/// Finds an object in every loaded scene, persistent objects included.
GameObject* FindByPath(std::string_view path);
/// A read context that resolves paths in the running game.
const ReadContext& WorldReadContext();
/// Every object of the running game in scene order (depth first).
void ForEachObject(const std::function<void(GameObject&)>& visit);

/// The first component of type T on an active object of the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
    });
    return found;
}

}  // namespace engine

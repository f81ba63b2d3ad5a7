/*
 * Loads prefab files and instantiates them. Loading parses a file, builds its tree once as a check
 * and keeps the parsed document in a cache keyed by path; instantiating builds a new tree from
 * that document, places it in a scene and makes it live. A failed load is not cached, so the next
 * request reads the file again. Both routes dereference CurrentProject(), so a game with project
 * settings must be running.
 */
#include "engine/scene/Prefab.h"

#include <map>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache;
    return cache;
}

// Files being loaded right now: a prefab that refers to itself would never end.
std::vector<std::string>& Loading() {
    static std::vector<std::string> loading;
    return loading;
}

}  // namespace

void Prefab::ClearCache() {
    Cache().clear();
}

std::string Prefab::Load(std::string_view path, std::shared_ptr<Prefab>& prefab) {
    prefab.reset();
    if (auto it = Cache().find(path); it != Cache().end()) {
        prefab = it->second;
        return {};
    }
    std::string file(path);
    // Two files that refer to each other are caught as well: A's check build loads B, whose check
    // build asks for A, which is still in this list and not yet in the cache.
    for (auto& l : Loading())
        if (l == file) return file + ": the prefab contains itself";
    Json doc;
    if (std::string error = ReadJsonFile(Application().assetsPath, file, doc); !error.empty())
        return error;
    // Build once to check every object, type, field and reference.
    Loading().push_back(file);
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error = BuildObjects(doc, file, *CurrentProject(), roots);
    Loading().pop_back();
    if (!error.empty()) return error;
    if (roots.size() != 1) return file + ": a prefab has exactly one root object";
    prefab = std::make_shared<Prefab>(file, std::move(doc), roots[0]->name);
    Cache().emplace(file, prefab);
    return {};
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error = BuildObjects(prefab.document, prefab.assetPath, *CurrentProject(), roots);
    if (!error.empty() || roots.size() != 1) {
        Log::Error(error.empty() ? prefab.assetPath + ": cannot instantiate" : error);
        return nullptr;
    }
    GameObject* object = roots[0].get();
    Scene* scene = parent ? parent->gameObject().scene() : Scenes().activeScene();
    if (!scene) scene = &Scenes().persistentScene();
    scene->AddRoot(std::move(roots[0]));
    // Parented before it goes live, so hooks run by MakeLive see the object in its final place.
    if (parent) object->transform().SetParent(parent, false);
    Lifecycle::MakeLive(*object);
    return object;
}

}  // namespace engine

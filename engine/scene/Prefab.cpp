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

std::shared_ptr<Prefab> Prefab::Load(std::string_view path, std::string& error) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::string file(path);
    for (auto& l : Loading())
        if (l == file) {
            error = file + ": the prefab contains itself";
            return nullptr;
        }
    Json doc;
    error = ReadJsonFile(Application().assetsPath, file, doc);
    if (!error.empty()) return nullptr;
    // Build once to check every object, type, field and reference.
    Loading().push_back(file);
    std::vector<std::unique_ptr<GameObject>> roots;
    error = BuildObjects(doc, file, *CurrentProject(), roots);
    Loading().pop_back();
    if (!error.empty()) return nullptr;
    if (roots.size() != 1) {
        error = file + ": a prefab has exactly one root object";
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>(file, std::move(doc), roots[0]->name);
    Cache().emplace(file, prefab);
    return prefab;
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
    if (parent) object->transform().SetParent(parent, false);
    Lifecycle::MakeLive(*object);
    return object;
}

}  // namespace engine

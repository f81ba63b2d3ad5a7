/*
 * Keeps the loaded scenes and switches between them. LoadSceneNow switches at once, LoadScene
 * records one index that EndOfFrame applies, and the Async calls queue operations that
 * ProcessAsync completes in a later frame. Loads meet in SwitchTo, which builds the new objects
 * completely before it unloads the old scenes. The persistent scene is held apart from the loaded
 * list, so its objects survive a switch.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneFile.h"

namespace engine {

SceneManager& Scenes() {
    SceneManager* scenes = World::Current().Find<SceneManager>();
    if (!scenes) throw std::logic_error("no scenes are loaded");
    return *scenes;
}

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Operations called by name find the objects their arguments name in the loaded scenes.
    TypeRegistry::SetOperationContext(WorldReadContext());
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find(build.begin(), build.end(), name);
    return it == build.end() ? -1 : static_cast<int>(it - build.begin());
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) {
        Log::Errorf("SceneManager: no scene at build index {}", buildIndex);
        return;
    }
    // A later request in the same frame replaces this one; only the last is applied.
    requestedIndex = buildIndex;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) {
        Log::Errorf("SceneManager: no scene at build index {}", buildIndex);
        return false;
    }
    return SwitchTo(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (BuildIndexOf(name) < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->kind = AsyncOperation::Kind::Load;
    op->sceneName = std::string(name);
    op->requestedFrame = Time().frameCount;
    pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s->name == name; });
    if (it == scenes.end()) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->kind = AsyncOperation::Kind::Unload;
    op->sceneName = std::string(name);
    op->requestedFrame = Time().frameCount;
    pending.push_back(op);
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Scenes own roots only, so the object's whole tree moves with it.
    GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    Scene* from = root->scene();
    if (from == persistent.get()) return;
    std::unique_ptr<GameObject> owned = from ? from->TakeRoot(root) : nullptr;
    if (!owned) return;
    persistent->AddRoot(std::move(owned));
}

// The scene added last counts as active; nullptr while none is loaded.
Scene* SceneManager::activeScene() const {
    return scenes.empty() ? nullptr : scenes.back().get();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes)
        out.push_back(s.get());
    return out;
}

RootList SceneManager::AllRootLists() const {
    RootList lists{&persistent->roots()};
    for (auto& s : scenes)
        lists.push_back(&s->roots());
    return lists;
}

void SceneManager::Unload(Scene& scene) {
    // Destroy roots one by one: an OnDestroy may move or destroy others.
    while (!scene.roots().empty())
        Lifecycle::DestroyNow(*scene.roots().front());
    // The reference is dead after this line: erasing the entry destroys the Scene.
    std::erase_if(scenes, [&](auto& s) { return s.get() == &scene; });
}

bool SceneManager::SwitchTo(int buildIndex) {
    const std::string& name = build[buildIndex];
    const std::string file = "scenes/" + name + ".json";
    Json doc;
    std::string error = ReadJsonFile(Application().assetsPath, file, doc);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (error.empty()) error = BuildObjects(doc, file, *CurrentProject(), roots);
    if (!error.empty()) {
        // The scene is refused whole; whatever is loaded stays.
        Log::Error(error);
        return false;
    }
    while (!scenes.empty())
        Unload(*scenes.front());
    scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene& scene = *scenes.back();
    // Roots are noted separately because hooks run by MakeLive can change the scene's own list,
    // for example by moving an object to the persistent scene. All roots are in the scene before
    // the first goes live, so its hooks can find the others.
    std::vector<GameObject*> order;
    for (auto& r : roots) {
        order.push_back(r.get());
        scene.AddRoot(std::move(r));
    }
    Log::Infof("SceneManager: loaded scene '{}'", name);
    for (GameObject* r : order)
        Lifecycle::MakeLive(*r);
    return true;
}

void SceneManager::ProcessAsync() {
    int frame = Time().frameCount;
    // A copy, because completion callbacks and object hooks may queue new operations while this
    // loop runs.
    auto due = pending;
    for (auto& op : due) {
        // An operation asked for in frame 10 is passed over in frame 10 and completed in frame 11
        // at the earliest.
        if (op->requestedFrame >= frame) continue;
        std::erase(pending, op);
        if (op->kind == AsyncOperation::Kind::Load) {
            SwitchTo(BuildIndexOf(op->sceneName));
        } else {
            // Looked up again by name, since the scene may have been unloaded after the request;
            // then there is nothing left to unload.
            auto it = std::find_if(scenes.begin(), scenes.end(),
                                   [&](auto& s) { return s->name == op->sceneName; });
            if (it != scenes.end()) Unload(**it);
        }
        op->progress = 1.0f;
        op->isDone = true;
        op->completed.Invoke(*op);
    }
}

void SceneManager::EndOfFrame() {
    if (requestedIndex < 0) return;
    // Cleared before the switch, so a LoadScene called by a hook of the new scene is kept for the
    // next EndOfFrame.
    int index = std::exchange(requestedIndex, -1);
    SwitchTo(index);
}

void SceneManager::DestroyAll() {
    pending.clear();
    while (!scenes.empty())
        Unload(*scenes.back());
    // The persistent scene is emptied last, so its objects are still there while destruction hooks
    // of the other scenes run.
    while (!persistent->roots().empty())
        Lifecycle::DestroyNow(*persistent->roots().front());
}

}  // namespace engine

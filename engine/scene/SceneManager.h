// Loading and unloading scenes: the build list, a synchronous load by build
// index, asynchronous single-mode loads by name with a completion
// notification, asynchronous unloads, and objects that survive scene loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Scene.h"

namespace engine {

struct ProjectSettings;

/// A scene load or unload under way. It completes between two frames, no
/// sooner than the frame after it was asked for.
struct AsyncOperation {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string sceneName;
    bool isDone = false;
    float progress = 0.0f;
    /// Called once, on the main thread, when the operation has completed.
    Callbacks<AsyncOperation&> completed;
    int requestedFrame = 0;
};

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    void SetBuild(std::vector<std::string> sceneNames) { build = std::move(sceneNames); }
    const std::vector<std::string>& buildList() const { return build; }
    /// The build index of a scene name, or -1.
    int BuildIndexOf(std::string_view name) const;

    /// Loads the scene at a build index as the only scene, at the end of this frame.
    void LoadScene(int buildIndex);
    /// Loads a scene at once (start-up); returns false with a log line on failure.
    bool LoadSceneNow(int buildIndex);
    /// Starts loading a scene by name as the only scene; nullptr if the build lacks it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Starts unloading a loaded scene; nullptr if no scene of that name is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    /// Moves a root object (or the root above it) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    Scene* activeScene() const;
    /// The loaded scenes in load order, without the persistent one.
    std::vector<Scene*> loadedScenes() const;
    Scene& persistentScene() { return *persistent; }
    /// Root lists in scene order: persistent objects first, then each loaded scene.
    RootList AllRootLists() const;

    /// Engine hooks: complete due asynchronous operations (early in a frame,
    /// before its hooks run, so a new scene runs once before it is drawn) and
    /// apply a synchronous load (at the end of the frame).
    void ProcessAsync();
    void EndOfFrame();
    /// Destroys every scene with its objects' destruction hooks (shut-down).
    void DestroyAll();

  private:
    bool SwitchTo(int buildIndex);
    void Unload(Scene& scene);

    std::vector<std::string> build;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    int requestedIndex = -1;
};

/// The running game's scene manager; throws std::logic_error when none is running.
SceneManager& Scenes();

}  // namespace engine

namespace engine {

/// Operations show in automation as {"scene", "kind", "isDone"}; they cannot be set.
template <>
struct Codec<std::shared_ptr<AsyncOperation>> {
    static Json Write(const std::shared_ptr<AsyncOperation>& op) {
        if (!op) return nullptr;
        return {{"scene", op->sceneName},
                {"kind", op->kind == AsyncOperation::Kind::Load ? "load" : "unload"},
                {"isDone", op->isDone}};
    }
    [[nodiscard]] static std::string Read(const Json&, std::shared_ptr<AsyncOperation>&,
                                          const ReadContext&) {
        return "operations under way cannot be set";
    }
};

}  // namespace engine

/*
 * Runs the game's scene changes and the objects that live beside them. Awake makes the manager
 * outlast scene loads and spawns the system objects, which OnDestroy destroys again. Loading is
 * asynchronous: LoadScene shows the loading screen and keeps the operation in pendingLoads, and
 * the completion callback drops it and hides the screen. The connection check likewise starts a
 * request and stores its result when it finishes.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {
using engine::Log;

namespace {
constexpr int kTargetFrameRate = 60;
// Logged for finished loads and unloads alike, so the line alone does not tell which one ended.
constexpr const char* kLoadCompleteLine = "GameManager: scene operation complete";
}  // namespace

void GameManager::Reflect(engine::TypeInfo<GameManager>& t) {
    t.Field("currenteLevelIndex", &GameManager::currenteLevelIndex)
        .Field("_currentScene", &GameManager::_currentScene)
        .Field("SystemObjectTemplates", &GameManager::SystemObjectTemplates)
        .Field("canInteract", &GameManager::canInteract)
        .Field("loadingScreen", &GameManager::loadingScreen)
        .Field("NrOfLosses", &GameManager::NrOfLosses)
        .Field("connectionCheckUrl", &GameManager::connectionCheckUrl)
        .State("spawnedSystemObjects", &GameManager::spawnedSystemObjects)
        .State("pendingLoads", &GameManager::pendingLoads)
        .State("isConnected", &GameManager::isConnected)
        .ReadOnly("OnFadeInFadeOut",
                  [](const GameManager&) { return static_cast<int>(OnFadeInFadeOut.size()); })
        .Operation("LoadScene", &GameManager::LoadScene)
        .Operation("UnloadScene", &GameManager::UnloadScene)
        .Operation("SetCurrentLevelIndex", &GameManager::SetCurrentLevelIndex)
        .Operation("ShowLoadingScreen", &GameManager::ShowLoadingScreen)
        .Operation("CheckConnection", &GameManager::CheckConnection);
}

void GameManager::Awake() {
    engine::Application().targetFrameRate = kTargetFrameRate;
    Singleton::Awake();
    canInteract = true;
    // The manager has to outlive the scene it came from, since the completion callbacks of its
    // scene operations capture this.
    engine::Scenes().DontDestroyOnLoad(gameObject());
    pendingLoads.clear();
    spawnedSystemObjects.clear();
    for (const auto& prefab : SystemObjectTemplates) {
        // Empty slots and failed spawns are skipped, so spawnedSystemObjects can be shorter than
        // the template list: three templates with one empty give at most two objects.
        if (!prefab) continue;
        engine::GameObject* spawned = engine::Instantiate(*prefab);
        if (!spawned) continue;
        Log::Info(spawned->name);
        spawnedSystemObjects.emplace_back(spawned);
    }
    // The scene name is also a reflected field, so any value set there is dropped and the name
    // stays empty until LoadScene.
    _currentScene.clear();
}

void GameManager::OnDestroy() {
    Singleton::OnDestroy();
    for (auto& object : spawnedSystemObjects)
        engine::Destroy(object.Get());
    spawnedSystemObjects.clear();
}

void GameManager::LoadScene(std::string sceneName) {
    std::shared_ptr<engine::AsyncOperation> op = engine::Scenes().LoadSceneAsync(sceneName);
    if (!op) {
        // No operation will complete to hide the screen: it is not shown for this one.
        Log::Error("GameManager: cannot load scene " + sceneName);
        return;
    }
    if (auto* screen = loadingScreen.Get()) screen->SetActive(true);
    op->completed.Add(this, [this](engine::AsyncOperation& o) { OnLoadOperationComplete(o); });
    // Holds a share of the operation until its callback removes it.
    pendingLoads.push_back(op);
    // Set when the load starts, not when it completes, so it can name a scene that is still
    // loading.
    _currentScene = sceneName;
}

void GameManager::OnLoadOperationComplete(engine::AsyncOperation& operation) {
    // Finds the entry by address. This may release the last owner, so operation must not be used
    // after this line.
    std::erase_if(pendingLoads, [&](auto& op) { return op.get() == &operation; });
    Log::Info(kLoadCompleteLine);
    if (auto* screen = loadingScreen.Get()) screen->SetActive(false);
}

void GameManager::UnloadScene(std::string sceneName) {
    std::shared_ptr<engine::AsyncOperation> op = engine::Scenes().UnloadSceneAsync(sceneName);
    if (!op) {
        Log::Error("GameManager: cannot unload scene " + sceneName);
        return;
    }
    op->completed.Add(this, [this](engine::AsyncOperation& o) { OnUnloadOperationComplete(o); });
    _currentScene.clear();
    // Removes every listener, whoever added it, so code that still needs the event after an unload
    // has to add itself again.
    OnFadeInFadeOut.Clear();
}

void GameManager::OnUnloadOperationComplete(engine::AsyncOperation&) {
    Log::Info(kLoadCompleteLine);
}

// Does nothing when no loading screen is set. BootLoader calls it directly because it loads by
// build index through the engine, bypassing LoadScene and its callback.
void GameManager::ShowLoadingScreen(bool show) {
    if (auto* screen = loadingScreen.Get()) screen->SetActive(show);
}

void GameManager::SetCurrentLevelIndex(int index) {
    currenteLevelIndex = index;
}

// Does not wait for the probe it starts: the return value is whatever isConnected holds at that
// moment, normally an earlier probe's result. A caller wanting the fresh answer has to look again
// once the request has finished.
bool GameManager::CheckConnection() {
    StartCoroutine(ConnectionProbe([this](bool connected) { isConnected = connected; }));
    return isConnected;
}

engine::Routine GameManager::ConnectionProbe(std::function<void(bool)> callback) {
    std::shared_ptr<engine::WebRequest> request =
        engine::Engine::Current().web.Probe(connectionCheckUrl);
    // Suspends the routine until the request is done; its error text means nothing before then.
    co_await engine::Until{request};
    bool connected = request->error.empty();
    callback(connected);
    isConnected = connected;
}

}  // namespace encore

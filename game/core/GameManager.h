// The persistent manager: fixes the frame rate, survives scene loads, makes
// the designer-chosen system objects, and loads every scene after the boot
// scene behind the loading screen. Also offers an unload and a connectivity probe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Singleton.h"

namespace encore {

class GameManager : public Singleton<GameManager> {
  public:
    int currenteLevelIndex = 0;
    std::string _currentScene;
    std::vector<std::shared_ptr<engine::Prefab>> SystemObjectTemplates;
    bool canInteract = false;
    static inline engine::Callbacks<> OnFadeInFadeOut;
    int NrOfLosses = 0;
    /// Where the connectivity probe sends its GET.
    std::string connectionCheckUrl = "https://www.google.com/generate_204";

    void LoadScene(std::string sceneName);
    void UnloadScene(std::string sceneName);
    void SetCurrentLevelIndex(int index);
    /// Shows or hides the loading screen outside a load by name (the boot).
    void ShowLoadingScreen(bool show);
    /// Starts a probe and returns the outcome of the previous one (false before any).
    bool CheckConnection();
    void OnLoadOperationComplete(engine::AsyncOperation& operation);
    void OnUnloadOperationComplete(engine::AsyncOperation& operation);

    static void Reflect(engine::TypeInfo<GameManager>& t);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine ConnectionProbe(std::function<void(bool)> callback);

    engine::Ref<engine::GameObject> loadingScreen;
    std::vector<engine::Ref<engine::GameObject>> spawnedSystemObjects;
    std::vector<std::shared_ptr<engine::AsyncOperation>> pendingLoads;
    bool isConnected = false;
};

}  // namespace encore

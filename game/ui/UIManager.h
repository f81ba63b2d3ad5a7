// The level's on-screen menu: pause and resume (the global time scale and the
// shared audio source), home to the main menu, the volume slider that changes
// the level's audio at once and stores it, the first-run tutorial panel and an
// interstitial button.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Animator;
class GameObject;
class Label;
class Slider;
}  // namespace engine

namespace encore {

class TimedNotice;

class UIManager : public Singleton<UIManager> {
  public:
    /// The main-menu scene's name in the build.
    static constexpr const char* kMainMenuScene = "MainMenu";
    /// The state `PlayUIAnimation` switches the manager's animator to.
    static constexpr const char* kUIAnimationState = "Show";
    /// What the advert button says while no advert is ready.
    static constexpr const char* kAdLoadingText = "Loading...";

    /// Time scale 0 when `val`, else exactly 1; the level's audio pauses and
    /// plays on with it.
    void PauseGame(bool val);
    /// Time scale 1, the performance over (every character idle, the audio
    /// stopped), then the main menu behind the loading screen.
    void HomeButton();
    /// Stores that the tutorial is done; the scene's wiring hides the panel.
    void SetTutorialFinished();
    /// Every object of `deactivateOnTutorial`, in order, inactive when `val`.
    void DeactivateObjectsOnTutorial(bool val);
    /// Shows the interstitial; while the advert provider has none ready the
    /// advert button says kAdLoadingText for a moment.
    void ShowInterstitial();
    /// Applies `value` (tenths of the volume) to the level's audio and stores it.
    void OnVolumeChanged(float value);
    void PlayUIAnimation();

    static void Reflect(engine::TypeInfo<UIManager>& t);

  protected:
    void Start() override;

  private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Label> valueTxt;
    engine::Ref<engine::GameObject> tutorialPanel;
    std::vector<engine::Ref<engine::GameObject>> deactivateOnTutorial;
    engine::Ref<TimedNotice> adNotice;
};

}  // namespace encore

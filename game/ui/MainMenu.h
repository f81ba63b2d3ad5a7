// The main menu's controller: shows the stored music volume on the slider and
// its number label, stores every change of the slider at once, loads the level
// (or the showcase) behind the loading screen and quits on exit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace encore {

class MainMenu : public engine::Component {
  public:
    /// The level scene's name in the build.
    static constexpr const char* kLevelScene = "Level";
    /// The scene where the reusable camera and effect pieces can be tried.
    static constexpr const char* kShowcaseScene = "Showcase";

    void PlayButton();
    void ShowcaseButton();
    void Exit();
    /// Shows `value` (tenths of the stored volume) and stores it.
    void OnVolumeChanged(float value);

    static void Reflect(engine::TypeInfo<MainMenu>& t);

  protected:
    void Start() override;

  private:
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Label> valueTxt;
};

}  // namespace encore

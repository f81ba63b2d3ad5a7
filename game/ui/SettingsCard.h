// The settings card, opened from the main menu and from the pause panel: look
// sensitivity and invert look (kept in the player's settings file), the music
// volume (kept in the save, as the menus' own volume rows keep it), captions
// on or off and the text size. Every change is stored at once; opening the
// card shows what is stored and stores nothing.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace encore {

class SettingsCard : public engine::Component {
  public:
    /// The sensitivity slider runs in twentieths of the look's multiple (steps
    /// of 5%, 20 is the designed look) and its label shows it as a percentage.
    static constexpr float kSensitivitySteps = 20.0f;
    /// The words on the two switches.
    static constexpr const char* kOnText = "On";
    static constexpr const char* kOffText = "Off";

    glm::vec4 onColor{0.6f, 0.95f, 0.6f, 1.0f};
    glm::vec4 offColor{0.82f, 0.78f, 0.88f, 1.0f};

    /// Shows the stored settings on every control without storing anything.
    void ShowStored();
    /// Stores a slider value (twentieths of the multiple) as the look sensitivity.
    void OnSensitivityChanged(float value);
    void OnVolumeChanged(float value);
    void ToggleInvertLook();
    void ToggleCaptions();
    /// Stores the next text size the settings offer (100%, 125%, 150%, then
    /// 100% again); every label on the screen takes it at once.
    void CycleTextSize();

    static void Reflect(engine::TypeInfo<SettingsCard>& t);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void ShowSwitch(engine::Image* face, engine::Label* text, bool on) const;

    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Label> sensitivityValue;
    engine::Ref<engine::Image> invertSwitch;
    engine::Ref<engine::Label> invertText;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Label> volumeValue;
    engine::Ref<engine::Image> captionsSwitch;
    engine::Ref<engine::Label> captionsText;
    engine::Ref<engine::Label> textSizeValue;
    bool subscribed = false;
};

}  // namespace encore

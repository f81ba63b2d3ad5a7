/*
 * Keeps the card's controls and the DataManager in step in both directions. Each opening runs
 * OnEnable, where ShowStored copies the stored values to the controls; the first opening also
 * subscribes the slider handlers. After that a handler both redraws its control and stores the
 * change. Sensitivity and the two switches edit the settings in place and call SaveSettings, while
 * volume and text size go through the DataManager's own store calls.
 */
#include "game/ui/SettingsCard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/DataManager.h"
#include "game/ui/VolumeSetting.h"
#include "game/util/NumberText.h"

namespace encore {
namespace {

constexpr const char* kReader = "SettingsCard";

void ShowSensitivity(engine::Label* label, float sliderValue) {
    // A slider value of 25 gives 25 * 100 / 20 = 125, shown as "125%". Rounding keeps float noise
    // from showing up as decimals.
    const float percent = sliderValue * 100.0f / SettingsCard::kSensitivitySteps;
    if (label) label->SetText(NumberToText(std::round(percent)) + "%");
}

void ShowTextSize(engine::Label* label, float size) {
    // The size is a multiple of the normal one, so 1.25 shows as "125%".
    if (label) label->SetText(NumberToText(std::round(size * 100.0f)) + "%");
}

}  // namespace

void SettingsCard::Reflect(engine::TypeInfo<SettingsCard>& t) {
    t.Field("sensitivitySlider", &SettingsCard::sensitivitySlider)
        .Field("sensitivityValue", &SettingsCard::sensitivityValue)
        .Field("invertSwitch", &SettingsCard::invertSwitch)
        .Field("invertText", &SettingsCard::invertText)
        .Field("volumeSlider", &SettingsCard::volumeSlider)
        .Field("volumeValue", &SettingsCard::volumeValue)
        .Field("captionsSwitch", &SettingsCard::captionsSwitch)
        .Field("captionsText", &SettingsCard::captionsText)
        .Field("textSizeValue", &SettingsCard::textSizeValue)
        .Field("onColor", &SettingsCard::onColor)
        .Field("offColor", &SettingsCard::offColor)
        .Operation("ShowStored", &SettingsCard::ShowStored)
        .Operation("OnSensitivityChanged", &SettingsCard::OnSensitivityChanged)
        .Operation("OnVolumeChanged", &SettingsCard::OnVolumeChanged)
        .Operation("ToggleInvertLook", &SettingsCard::ToggleInvertLook)
        .Operation("ToggleCaptions", &SettingsCard::ToggleCaptions)
        .Operation("CycleTextSize", &SettingsCard::CycleTextSize);
}

void SettingsCard::Awake() {
    if (!sensitivitySlider || !volumeSlider)
        engine::Log::Warningf("SettingsCard on '{}': a slider is missing, so it changes nothing",
                              gameObject().name);
}

void SettingsCard::OnEnable() {
    // The card awakes hidden; it is shown (and so enabled) each time it opens.
    ShowStored();
    // OnEnable runs at every opening. Without this flag each opening would add another set of
    // handlers, and one slider move would then store its value several times.
    if (subscribed) return;
    subscribed = true;
    if (engine::Slider* s = sensitivitySlider.Get())
        s->onValueChanged.Add(this, [this](float value) { OnSensitivityChanged(value); });
    if (engine::Slider* s = volumeSlider.Get())
        s->onValueChanged.Add(this, [this](float value) { OnVolumeChanged(value); });
    // The volume may be stored elsewhere while the card shows it.
    if (DataManager* data = DataManager::InstanceFor(kReader))
        data->musicVolumeStored.Add(this, [this](float volume) {
            // Set silently, because a notifying set would call OnVolumeChanged and store the
            // volume again from inside the stored event. The label is written separately since
            // that handler does not run.
            if (engine::Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(volume * 10.0f);
            ShowVolume(volumeValue.Get(), volume * 10.0f);
        });
}

void SettingsCard::ShowStored() {
    DataManager* data = DataManager::InstanceFor(kReader);
    // With no DataManager the controls keep whatever they showed before.
    if (!data) return;
    const PlayerSettings& settings = data->settings;
    // The stored multiple becomes slider steps: 0.75 * 20 = 15. OnSensitivityChanged divides by
    // the same constant, so the two must change together.
    const float sensitivity = settings.lookSensitivity * kSensitivitySteps;
    // The silent set matters from the second opening on, when the handlers are already subscribed:
    // a notifying one would write the settings just by showing them.
    if (engine::Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(sensitivity);
    ShowSensitivity(sensitivityValue.Get(), sensitivity);
    const float volume = data->gameDataSave.audio.musicVolume * 10.0f;
    if (engine::Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(volume);
    ShowVolume(volumeValue.Get(), volume);
    ShowSwitch(invertSwitch.Get(), invertText.Get(), settings.invertLook);
    ShowSwitch(captionsSwitch.Get(), captionsText.Get(), settings.captions);
    ShowTextSize(textSizeValue.Get(), settings.textSize);
}

void SettingsCard::OnSensitivityChanged(float value) {
    ShowSensitivity(sensitivityValue.Get(), value);
    DataManager* data = DataManager::InstanceFor(kReader);
    if (!data) return;
    // The way back from ShowStored: slider value 15 is stored as 15 / 20 = 0.75.
    data->settings.lookSensitivity = value / kSensitivitySteps;
    data->SaveSettings();
}

void SettingsCard::OnVolumeChanged(float value) {
    ShowVolume(volumeValue.Get(), value);
    // The volume belongs to the save data and not to the player settings, so SaveSettings is not
    // called here.
    StoreVolume(value, kReader);
}

void SettingsCard::ToggleInvertLook() {
    DataManager* data = DataManager::InstanceFor(kReader);
    if (!data) return;
    // The switch has no state of its own: the stored flag is flipped and the face is drawn from
    // it, so the two cannot drift apart.
    data->settings.invertLook = !data->settings.invertLook;
    ShowSwitch(invertSwitch.Get(), invertText.Get(), data->settings.invertLook);
    data->SaveSettings();
}

void SettingsCard::ToggleCaptions() {
    DataManager* data = DataManager::InstanceFor(kReader);
    if (!data) return;
    data->settings.captions = !data->settings.captions;
    ShowSwitch(captionsSwitch.Get(), captionsText.Get(), data->settings.captions);
    data->SaveSettings();
}

void SettingsCard::CycleTextSize() {
    DataManager* data = DataManager::InstanceFor(kReader);
    if (!data) return;
    data->StoreTextSize(NextTextSize(data->settings.textSize));
    // Reads the setting again after storing it, so the label shows what the settings now hold and
    // not the size that was asked for.
    ShowTextSize(textSizeValue.Get(), data->settings.textSize);
}

void SettingsCard::ShowSwitch(engine::Image* face, engine::Label* text, bool on) const {
    // Face and text are checked separately, so a switch wired with only one of them still shows
    // its state.
    if (face) face->color = on ? onColor : offColor;
    if (text) text->SetText(on ? kOnText : kOffText);
}

}  // namespace encore

/*
 * Holds the conversion between the stored volume and the slider's tenths, so the menus share one
 * scale. ShowStoredVolume reads and subscribes, ShowVolume writes the label, and StoreVolume sends
 * a change back to the DataManager.
 */
#include "game/ui/VolumeSetting.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/DataManager.h"
#include "game/util/NumberText.h"

namespace encore {

DataManager* ShowStoredVolume(engine::Component& owner, engine::Slider* slider,
                              engine::Label* label, std::string_view reader,
                              std::function<void(float)> onChange) {
    if (!slider || !label)
        engine::Log::Warningf("{} on '{}': no volume slider or no label for it, so no volume",
                              reader, owner.gameObject().name);
    DataManager* data = DataManager::InstanceFor(reader);
    if (!data) return nullptr;
    const float shown = data->gameDataSave.audio.musicVolume * 10.0f;
    // Must stay ahead of the Add below; in the other order, showing the stored value would run
    // onChange and store it again.
    if (slider) slider->SetValue(shown);
    ShowVolume(label, shown);
    if (slider) slider->onValueChanged.Add(&owner, std::move(onChange));
    // Another row (the settings card's) may store the volume while this one shows.
    data->musicVolumeStored.Add(&owner, [slider = engine::Ref<engine::Slider>(slider),
                                         label = engine::Ref<engine::Label>(label)](float volume) {
        // Silent, because onChange may store the volume, which would raise this same event again.
        if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(volume * 10.0f);
        ShowVolume(label.Get(), volume * 10.0f);
    });
    return data;
}

void ShowVolume(engine::Label* label, float sliderValue) {
    if (label) label->SetText(NumberToText(sliderValue));
}

void StoreVolume(float sliderValue, std::string_view reader) {
    DataManager* data = DataManager::InstanceFor(reader);
    if (!data) return;
    // The reverse of the conversion in ShowStoredVolume: 7 is stored as 0.7.
    data->StoreMusicVolume(sliderValue / 10.0f);
}

}  // namespace encore

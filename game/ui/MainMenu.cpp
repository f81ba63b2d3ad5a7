#include "game/ui/MainMenu.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/util/NumberText.h"

namespace encore {

void MainMenu::Reflect(engine::TypeInfo<MainMenu>& t) {
    t.Field("volumeSlider", &MainMenu::volumeSlider)
        .Field("valueTxt", &MainMenu::valueTxt)
        .Operation("PlayButton", &MainMenu::PlayButton)
        .Operation("Exit", &MainMenu::Exit)
        .Operation("OnVolumeChanged", &MainMenu::OnVolumeChanged);
}

void MainMenu::Start() {
    if (!volumeSlider || !valueTxt)
        engine::Debug::Logf("MainMenu on '{}': no volume slider or no label for it, so no volume",
                            gameObject().name);
    DataManager* data = DataManager::InstanceFor("MainMenu");
    if (!data) return;
    const float shown = data->gameDataSave.audio.musicVolume * 10.0f;
    if (engine::Slider* slider = volumeSlider.Get()) slider->SetValue(shown);
    if (engine::Label* label = valueTxt.Get()) label->SetText(NumberToText(shown));
    // Subscribed after the first value is set, so opening the menu stores nothing.
    if (engine::Slider* slider = volumeSlider.Get())
        slider->onValueChanged.Add(this, [this](float value) { OnVolumeChanged(value); });
}

void MainMenu::OnVolumeChanged(float value) {
    if (engine::Label* label = valueTxt.Get()) label->SetText(NumberToText(value));
    DataManager* data = DataManager::InstanceFor("MainMenu");
    if (!data) return;
    data->gameDataSave.audio.musicVolume = value / 10.0f;
    data->SaveData();
}

void MainMenu::PlayButton() {
    if (GameManager* game = GameManager::InstanceFor("MainMenu")) game->LoadScene(kLevelScene);
}

void MainMenu::Exit() {
    engine::Application().Quit();
}

}  // namespace encore

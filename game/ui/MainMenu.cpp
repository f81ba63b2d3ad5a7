/*
 * Connects the menu's slider and buttons to the shared volume helpers and the GameManager. Start
 * fills the controls through ShowStoredVolume, which also routes later slider moves into
 * OnVolumeChanged; that writes the label first and then hands the value to StoreVolume.
 */
#include "game/ui/MainMenu.h"

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/ui/VolumeSetting.h"

namespace encore {

void MainMenu::Reflect(engine::TypeInfo<MainMenu>& t) {
    t.Field("volumeSlider", &MainMenu::volumeSlider)
        .Field("valueTxt", &MainMenu::valueTxt)
        .Operation("PlayButton", &MainMenu::PlayButton)
        .Operation("ShowcaseButton", &MainMenu::ShowcaseButton)
        .Operation("Exit", &MainMenu::Exit)
        .Operation("OnVolumeChanged", &MainMenu::OnVolumeChanged);
}

void MainMenu::Start() {
    ShowStoredVolume(*this, volumeSlider.Get(), valueTxt.Get(), "MainMenu",
                     [this](float value) { OnVolumeChanged(value); });
}

void MainMenu::OnVolumeChanged(float value) {
    ShowVolume(valueTxt.Get(), value);
    StoreVolume(value, "MainMenu");
}

void MainMenu::PlayButton() {
    // Without a GameManager the press loads nothing and the menu stays up.
    if (GameManager* game = GameManager::InstanceFor("MainMenu")) game->LoadScene(kLevelScene);
}

void MainMenu::ShowcaseButton() {
    if (GameManager* game = GameManager::InstanceFor("MainMenu")) game->LoadScene(kShowcaseScene);
}

void MainMenu::Exit() {
    engine::Application().Quit();
}

}  // namespace encore

/*
 * Turns the level menu's buttons and slider into calls on the shared managers and the global time
 * scale. Start finds the animator, fills the volume row and, while the save says the tutorial is
 * unfinished, opens its panel and hides the listed objects. The other methods are separate entry
 * points registered in Reflect. Each looks up the manager it needs when it is called, and a
 * missing one skips just the part that depends on it.
 */
#include "game/ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/interaction/LevelManager.h"
#include "game/ui/AdsManager.h"
#include "game/ui/TimedNotice.h"
#include "game/ui/VolumeSetting.h"

namespace encore {

void UIManager::Reflect(engine::TypeInfo<UIManager>& t) {
    t.State("animator", &UIManager::animator)
        .Field("volumeSlider", &UIManager::volumeSlider)
        .Field("valueTxt", &UIManager::valueTxt)
        .Field("tutorialPanel", &UIManager::tutorialPanel)
        .Field("deactivateOnTutorial", &UIManager::deactivateOnTutorial)
        .Field("adNotice", &UIManager::adNotice)
        .Operation("PauseGame", &UIManager::PauseGame)
        .Operation("HomeButton", &UIManager::HomeButton)
        .Operation("SetTutorialFinished", &UIManager::SetTutorialFinished)
        .Operation("DeactivateObjectsOnTutorial", &UIManager::DeactivateObjectsOnTutorial)
        .Operation("ShowInterstitial", &UIManager::ShowInterstitial)
        .Operation("OnVolumeChanged", &UIManager::OnVolumeChanged)
        .Operation("PlayUIAnimation", &UIManager::PlayUIAnimation);
}

void UIManager::Start() {
    // Looked up on this same object and allowed to be absent; PlayUIAnimation checks for that when
    // it is called.
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    // The first value is set before the handler is added, so filling the row does not run
    // OnVolumeChanged and leaves the level's audio volume alone.
    DataManager* data = ShowStoredVolume(*this, volumeSlider.Get(), valueTxt.Get(), "UIManager",
                                         [this](float value) { OnVolumeChanged(value); });
    // Without a DataManager the tutorial flag cannot be read, so the panel and the listed objects
    // stay as the scene has them.
    if (!data) return;
    if (!data->gameDataSave.isTutorialFinished) {
        if (engine::GameObject* panel = tutorialPanel.Get()) panel->SetActive(true);
        DeactivateObjectsOnTutorial(true);
    }
}

void UIManager::PauseGame(bool val) {
    engine::Time().timeScale = val ? 0.0f : 1.0f;
    // The performance pauses with the game and goes on from the same point.
    if (AudioManager* audio = AudioManager::InstanceFor("UIManager")) {
        if (val)
            audio->PauseClip();
        else
            audio->ResumeClip();
    }
}

// A LevelManager in the scene ends the performance through its characters; only without one is the
// audio clip stopped directly from here.
void UIManager::HomeButton() {
    // Reset first, so the menu never starts frozen or in slow motion.
    engine::Time().timeScale = 1.0f;
    // The performance ends here: with time running again a performer would
    // otherwise play its clip on while the menu loads.
    if (LevelManager* level = engine::FindObjectOfType<LevelManager>())
        level->ResetAllCharacters();
    else if (AudioManager* audio = AudioManager::Instance())
        audio->StopClip();
    if (GameManager* game = GameManager::InstanceFor("UIManager")) game->LoadScene(kMainMenuScene);
}

void UIManager::SetTutorialFinished() {
    DataManager* data = DataManager::InstanceFor("UIManager");
    if (!data) return;
    // The flag is set in memory first, since SaveData takes no argument. From then on Start leaves
    // the tutorial closed.
    data->gameDataSave.isTutorialFinished = true;
    data->SaveData();
}

void UIManager::DeactivateObjectsOnTutorial(bool val) {
    for (const engine::Ref<engine::GameObject>& object : deactivateOnTutorial)
        if (engine::GameObject* o = object.Get()) o->SetActive(!val);
}

void UIManager::ShowInterstitial() {
    AdsManager* ads = AdsManager::InstanceFor("UIManager");
    if (!ads) return;
    // A press that shows nothing must not look dead.
    if (!ads->IsInterstitialReady())
        if (TimedNotice* notice = adNotice.Get()) notice->Show(kAdLoadingText);
    // Called whether or not an advert is ready; the notice only adds feedback and does not replace
    // the request.
    ads->ShowInterstitial();
}

void UIManager::OnVolumeChanged(float value) {
    ShowVolume(valueTxt.Get(), value);
    // The level's audio changes at once; the menu's stored value waits for the next level.
    if (AudioManager* audio = AudioManager::InstanceFor("UIManager"))
        audio->SetVolume(value / 10.0f);
    StoreVolume(value, "UIManager");
}

void UIManager::PlayUIAnimation() {
    engine::Animator* a = animator.Get();
    if (!a) {
        engine::Log::Warningf("UIManager on '{}': no Animator here, no UI animation to play",
                              gameObject().name);
        return;
    }
    // The animator takes the state by hash, so kUIAnimationState must match the state's name in
    // the controller.
    a->Play(engine::Animator::StringToHash(kUIAnimationState));
}

}  // namespace encore

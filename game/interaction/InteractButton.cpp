/*
 * Turns a press into a performance and the interaction state into a look. Interact goes ahead only
 * while the InteractionManager reports CanInteract; it counts the press, resets the level's
 * characters and starts the current target. ChangeColor reads the same state and may start a
 * pulse, which tween completions carry through ShrinkButton and RestoreButtonScale. OnEnable fills
 * the image and level references, and a missing one skips just its own step.
 */
#include "game/interaction/InteractButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/tween/Tween.h"
#include "game/interaction/InteractionManager.h"
#include "game/ui/AdsManager.h"

namespace encore {

void InteractButton::Reflect(engine::TypeInfo<InteractButton>& t) {
    t.Field("playButtonColor", &InteractButton::playButtonColor)
        .Field("face", &InteractButton::face)
        .State("image", &InteractButton::image)
        .State("levelManager", &InteractButton::levelManager)
        .State("pressCount", &InteractButton::pressCount)
        .Operation("Interact", &InteractButton::Interact)
        .Operation("ChangeColor", &InteractButton::ChangeColor)
        .Operation("ShrinkButton", &InteractButton::ShrinkButton)
        .Operation("RestoreButtonScale", &InteractButton::RestoreButtonScale);
}

void InteractButton::OnEnable() {
    image = face ? face : engine::Ref<engine::Image>(GetComponent<engine::Image>());
    levelManager = engine::Ref<LevelManager>(engine::FindObjectOfType<LevelManager>());
}

void InteractButton::Interact() {
    InteractionManager* interaction =
        InteractionManager::InstanceFor("InteractButton", &warnedNoInteraction);
    // A refused press returns before the counter, so it brings no advert nearer.
    if (!interaction || interaction->CurrentState() != InteractionState::CanInteract) return;
    // Presses one to three raise the count to 1, 2 and 3; the fourth makes it 4, which is above 3,
    // and the count returns to 0 even when no AdsManager is found.
    if (++pressCount > kPressesPerAdvert) {
        if (AdsManager* ads = AdsManager::InstanceFor("InteractButton")) ads->ShowInterstitial();
        pressCount = 0;
    }
    // The reset comes first: after PlayInteraction it would also reset a listed target that had
    // just started.
    if (LevelManager* level = levelManager.Get()) level->ResetAllCharacters();
    // A collider on the characters' layer without a Character: no one performs.
    if (Character* target = interaction->CurrentTarget()) target->PlayInteraction();
}

void InteractButton::ChangeColor() {
    InteractionManager* interaction =
        InteractionManager::InstanceFor("InteractButton", &warnedNoInteraction);
    if (!interaction) return;
    engine::Image* picture = image.Get();
    if (interaction->CurrentState() == InteractionState::CanInteract) {
        // The pulse goes to 1.2, 0.8 and 1.0 in stages of 0.1 s, about 0.3 s in all. The callback
        // tests its Ref because the button may be gone when the stage ends.
        engine::Tween::ScaleTo(transform(), {1.2f, 1.2f, 0.0f}, kPulseStageSeconds,
                               [self = engine::Ref<InteractButton>(this)] {
                                   if (self) self->ShrinkButton();
                               });
        if (picture) picture->color = playButtonColor;
    } else if (picture) {
        picture->color = {1.0f, 1.0f, 1.0f, 1.0f};
        picture->sprite.reset();
    }
}

void InteractButton::ShrinkButton() {
    engine::Tween::ScaleTo(transform(), {0.8f, 0.8f, 0.1f}, kPulseStageSeconds,
                           [self = engine::Ref<InteractButton>(this)] {
                               if (self) self->RestoreButtonScale();
                           });
}

void InteractButton::RestoreButtonScale() {
    engine::Tween::ScaleTo(transform(), {1.0f, 1.0f, 1.0f}, kPulseStageSeconds);
}

}  // namespace encore

/*
 * Keeps the state and the looked-at character as two separate values, each with its own setter.
 * SetState hands a change to RaiseStateEvent, which picks one of the two event lists, while
 * SetTarget touches just the highlight and the reference.
 */
#include "game/interaction/InteractionManager.h"

#include "engine/reflect/TypeRegistry.h"

namespace encore {

void InteractionManager::Reflect(engine::TypeInfo<InteractionManager>& t) {
    t.Field("OnNothing", &InteractionManager::OnNothing)
        .Field("OnCanInteract", &InteractionManager::OnCanInteract)
        .State("currentTarget", &InteractionManager::currentTarget)
        .State("currentState", &InteractionManager::currentState)
        .State("stateLocked", &InteractionManager::stateLocked)
        .Operation("SetState", &InteractionManager::SetState)
        .Operation("RaiseStateEvent", &InteractionManager::RaiseStateEvent)
        .Operation("UnlockState", &InteractionManager::UnlockState);
}

void InteractionManager::SetState(InteractionState state) {
    if (state == currentState || stateLocked) return;
    // Stored before the event goes out, so that code run by the event and reading CurrentState, as
    // ChangeColor does, gets the new state.
    currentState = state;
    RaiseStateEvent();
}

void InteractionManager::RaiseStateEvent() {
    if (currentState == InteractionState::CanInteract)
        OnCanInteract.Invoke();
    else
        OnNothing.Invoke();
}

void InteractionManager::SetTarget(Character* character) {
    if (character) {
        // Repeated every frame the ray rests on it; a former target keeps its white.
        currentTarget = engine::Ref<Character>(character);
        character->SetHighlightColor(kHighlight);
    } else if (Character* held = currentTarget.Get()) {
        held->SetHighlightColor(kNoHighlight);
        // With the reference dropped, further null calls do nothing until a character is set
        // again.
        currentTarget.Reset();
    }
}

void InteractionManager::UnlockState() {
    // Raises no event itself; the next SetState with a different state does.
    stateLocked = false;
}

}  // namespace encore

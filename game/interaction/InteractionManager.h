// Holds the interaction state and the character the player is looking at:
// highlights the target, releases the highlight, and raises the designer-wired
// event list of each new state.
#pragma once

#include "engine/reflect/EventList.h"
#include "game/core/Singleton.h"
#include "game/interaction/Character.h"
#include "game/interaction/InteractionState.h"

namespace encore {

class InteractionManager : public Singleton<InteractionManager> {
  public:
    static constexpr glm::vec4 kHighlight{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kNoHighlight{0.0f, 0.0f, 0.0f, 1.0f};

    engine::EventList OnNothing;
    engine::EventList OnCanInteract;

    InteractionState CurrentState() const { return currentState; }
    Character* CurrentTarget() const { return currentTarget.Get(); }
    /// Ignored when the state is unchanged or locked; otherwise raises the state's event.
    void SetState(InteractionState state);
    void RaiseStateEvent();
    /// Highlights a present character, or releases the held one when there is none.
    void SetTarget(Character* character);
    void UnlockState();

    static void Reflect(engine::TypeInfo<InteractionManager>& t);

  private:
    engine::Ref<Character> currentTarget;
    InteractionState currentState = InteractionState::None;
    bool stateLocked = false;
};

}  // namespace encore

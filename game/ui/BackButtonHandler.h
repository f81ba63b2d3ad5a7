// Escape on a desktop, the back button on a phone: a card that is up answers
// it through its own button (the tutorial's "Got it!", the quit question's
// Stay); otherwise it runs the scene's calls, such as opening the pause panel
// in the level or asking before quitting in the main menu.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/Button.h"

namespace encore {

class BackButtonHandler : public engine::Component {
  public:
    engine::EventList onBack;
    /// Buttons that back presses instead, as a finger would: the first one
    /// that is shown and interactable, in order. onBack runs only when none is.
    std::vector<engine::Ref<engine::Button>> pressFirst;

    /// What back does now: presses the first shown button of pressFirst, or runs onBack.
    void Back();

    static void Reflect(engine::TypeInfo<BackButtonHandler>& t);

  protected:
    void Update() override;
};

}  // namespace encore

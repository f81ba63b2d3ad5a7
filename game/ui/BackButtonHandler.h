// Escape on a desktop, the back button on a phone closes what is on top, and
// only that: the scene lists the buttons that close each card or panel, the
// topmost first (the tutorial's "Got it!", a settings card's Done, the pause
// panel's resume, the quit question's Stay), and back presses the first one
// shown; with none shown it runs the scene's calls, such as opening the pause
// panel in the level or asking before quitting in the main menu. A full-screen
// advert takes the key itself (it closes as its close button would).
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
    /// What is on top, as the buttons that close it, topmost first: back
    /// presses the first one that is shown and interactable, as a finger would.
    /// onBack runs only when none is.
    std::vector<engine::Ref<engine::Button>> pressFirst;

    /// What back does now: presses the first shown button of pressFirst, or runs onBack.
    void Back();

    static void Reflect(engine::TypeInfo<BackButtonHandler>& t);

  protected:
    void Update() override;
};

}  // namespace encore

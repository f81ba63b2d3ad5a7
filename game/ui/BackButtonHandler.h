// Escape on a desktop, the back button on a phone: runs the scene's calls,
// such as opening the pause panel in the level or asking before quitting in
// the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace encore {

class BackButtonHandler : public engine::Component {
  public:
    engine::EventList onBack;

    static void Reflect(engine::TypeInfo<BackButtonHandler>& t);

  protected:
    void Update() override;
};

}  // namespace encore

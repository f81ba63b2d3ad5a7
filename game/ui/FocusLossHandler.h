// Runs the scene's calls once each time the window loses focus or the app goes
// to the background, so the level can pause itself while the player is away.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace encore {

class FocusLossHandler : public engine::Component {
  public:
    engine::EventList onFocusLost;

    static void Reflect(engine::TypeInfo<FocusLossHandler>& t);

  protected:
    void Update() override;

  private:
    bool wasFocused = true;
};

}  // namespace encore

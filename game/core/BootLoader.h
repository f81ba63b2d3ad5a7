// The component of the boot scene: on its first frame it moves the game on to
// the scene that follows in the build, with the GameManager's loading screen
// showing until the boot scene has gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace encore {

class BootLoader : public engine::Component {
  public:
    static void Reflect(engine::TypeInfo<BootLoader>& t);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadFirstScene();
};

}  // namespace encore

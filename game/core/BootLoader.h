// The component of the boot scene: on its first frame it moves the game on to
// the scene that follows in the build.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace encore {

class BootLoader : public engine::Component {
  public:
    static void Reflect(engine::TypeInfo<BootLoader>& t);

  protected:
    void Start() override;

  private:
    engine::Routine LoadFirstScene();
};

}  // namespace encore

// Casts the interaction ray straight ahead from the main camera every frame
// and tells the InteractionManager what it found: first the state, then the target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace encore {

class PlayerManager : public engine::Component {
  public:
    float interactionRayDistance = 0.0f;
    engine::LayerMask charactersMask;

    void SetCanCastRay(bool value);
    void CastInteractionRay();

    static void Reflect(engine::TypeInfo<PlayerManager>& t);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Transform> cameraTransform;
    bool canCastRay = false;
    bool warnedNoCamera = false;
    bool warnedNoManager = false;
};

}  // namespace encore

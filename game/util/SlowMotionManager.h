// A brief slow-motion moment: after a short delay the time scale drops to 5 %
// and climbs back to normal speed, the physics step following it.
#pragma once

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace encore {

class SlowMotionManager : public Singleton<SlowMotionManager> {
  public:
    static constexpr float kDelayBeforeDrop = 0.15f;
    static constexpr float kSlowTimeScale = 0.05f;
    static constexpr float kHoldAfterDrop = 0.001f;
    static constexpr float kBasePhysicsStep = 0.02f;

    /// `duration`: the real seconds a climb from time scale 0 to 1 would take.
    void StartSlowMotion(float duration);

    static void Reflect(engine::TypeInfo<SlowMotionManager>& t);

  private:
    engine::Routine SlowMotionRoutine(float duration);
};

}  // namespace encore

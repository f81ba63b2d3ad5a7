/*
 * Runs the slow motion as a coroutine on the global time state. StartSlowMotion checks the
 * duration, then SlowMotionRoutine waits, drops the scale and raises it frame by frame.
 */
#include "game/util/SlowMotionManager.h"

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void SlowMotionManager::Reflect(engine::TypeInfo<SlowMotionManager>& t) {
    t.Operation("StartSlowMotion", &SlowMotionManager::StartSlowMotion);
}

void SlowMotionManager::StartSlowMotion(float duration) {
    // Written as a negated test so that NaN is refused along with zero and negatives.
    if (!(duration > 0.0f)) {
        // The climb divides by the duration.
        engine::Log::Warningf("SlowMotionManager: a slow motion needs a duration above 0, not {}",
                              duration);
        return;
    }
    StartCoroutine(SlowMotionRoutine(duration));
}

engine::Routine SlowMotionManager::SlowMotionRoutine(float duration) {
    co_await engine::WaitSeconds{kDelayBeforeDrop};
    engine::TimeState& time = engine::Time();
    time.timeScale = kSlowTimeScale;
    co_await engine::WaitSeconds{kHoldAfterDrop};
    while (time.timeScale <= 1.0f) {
        // Unscaled time keeps the climb from being slowed by its own effect. With duration 2, a
        // 0.02 s frame adds 0.01.
        time.timeScale += time.unscaledDeltaTime / duration;
        time.fixedDeltaTime = time.timeScale * kBasePhysicsStep;
        co_await engine::NextFrame{};
    }
    time.timeScale = 1.0f;
}

}  // namespace encore

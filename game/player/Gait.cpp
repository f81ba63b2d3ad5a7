/*
 * Chooses between the two loops with a start and a stop threshold, and paces the walk clip; both
 * functions are pure and keep no state.
 */
#include "game/player/Gait.h"

#include <algorithm>

namespace encore {
namespace {
constexpr float kSlowestPlayback = 0.5f;
constexpr float kFastestPlayback = 1.6f;
}  // namespace

Gait PickGait(Gait shown, float speed, const GaitSpeeds& speeds) {
    if (speed >= speeds.start) return Gait::Walk;
    if (speed < speeds.stop) return Gait::Idle;
    return shown;
}

float WalkPlaybackSpeed(float speed, float clipSpeed) {
    // Written as a negation so that NaN is caught along with zero and negatives.
    if (!(clipSpeed > 0.0f)) return 1.0f;
    return std::clamp(speed / clipSpeed, kSlowestPlayback, kFastestPlayback);
}

}  // namespace encore

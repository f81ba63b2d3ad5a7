// Node tweens: scale, local z and local rotation of a Transform eased from
// where they are now to a target over scaled seconds, with a completion call.
// The game's button pulse and camera effects are built on these.
//
//   Tween::ScaleTo(button, {1.2f, 1.2f, 0.0f}, 0.1f, [&] {
//       Tween::ScaleTo(button, glm::vec3(1.0f), 0.1f);  // chaining from the completion
//   });
//
// Each tween reads the node's current value when it is started and then owns
// that property until it ends. Tweens advance once a frame, after the timed
// routines, by Time().deltaTime: they stand still at time scale 0. A tween
// started from a completion (or anywhere during the tween pass) makes its first
// step in the next frame. At its end a tween writes its target exactly, then
// calls its completion once. A duration of 0 or less ends at the next tween pass.
// A tween whose node has been destroyed ends quietly, without its completion.
//
// Several tweens may run on one node. They advance in the order they were
// started, so when two drive the same property the one started later writes
// last and its value is the one the frame shows; when it ends the earlier one
// takes over again from its own curve. Tweens of different properties (scale
// and z, say) never disturb each other; MoveLocalZ leaves x and y alone.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

namespace engine {

class Transform;

/// The shape of a tween's curve (Robert Penner's easings, as tweeny gives them).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce,
};

/// Eases a fraction: 0 at the start, 1 at the end (between them some easings overshoot).
float Evaluate(Ease ease, float t);

/// Names one started tween. An empty handle (id 0) names none.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t tweenId) : id(tweenId) {}

    /// Stops the tween where it is, without its completion. Nothing once it has ended.
    void Kill() const;
    /// Whether the tween is still running (it has neither ended nor been killed).
    bool IsActive() const;

    std::uint64_t id = 0;
};

namespace Tween {

/// Scales `node` (its local scale) to `target` over `seconds` of scaled time.
TweenHandle ScaleTo(Transform& node, glm::vec3 target, float seconds,
                    std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad);
/// Moves `node` along its parent's z to local z `z`; x and y are left alone.
TweenHandle MoveLocalZ(Transform& node, float z, float seconds,
                       std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad);
/// Turns `node` to the local Euler angles `eulerDegrees`, the short way round
/// (a slerp from its current local rotation: 350 to 10 degrees turns by 20).
TweenHandle RotateLocal(Transform& node, glm::vec3 eulerDegrees, float seconds,
                        std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad);

/// Kills every tween on `node` (none of their completions run); returns how many ran.
int KillAll(Transform& node);

}  // namespace Tween
}  // namespace engine

/*
 * Builds tweens as closures: each starter captures the node's present value, the target and a
 * curve, and hands TweenSystem a callback that turns progress into a written value. The system of
 * the current World keeps the clock and the list of running tweens, so nothing is stored here. A
 * handle carries only an id and looks the system up again on each call. With no system to be
 * found, starting gives an empty handle and killing does nothing.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include <tweeny.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// tweeny's easings: the value between `start` and `end` at a fraction of the way.
// We keep our own clock (scaled float seconds) and only ask tweeny for the curve:
// its own tween objects count whole milliseconds in 16 bits.
using EaseFunction = float (*)(float position, float start, float end);

// The result is never null, so callers use it unchecked: a value outside the enum matches no case
// and falls through to the quadratic-out curve.
EaseFunction Resolve(Ease ease) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return &E::linearEasing::run<float>;
        case Ease::InQuad:
            return &E::quadraticInEasing::run<float>;
        case Ease::OutQuad:
            return &E::quadraticOutEasing::run<float>;
        case Ease::InOutQuad:
            return &E::quadraticInOutEasing::run<float>;
        case Ease::InCubic:
            return &E::cubicInEasing::run<float>;
        case Ease::OutCubic:
            return &E::cubicOutEasing::run<float>;
        case Ease::InOutCubic:
            return &E::cubicInOutEasing::run<float>;
        case Ease::InSine:
            return &E::sinusoidalInEasing::run<float>;
        case Ease::OutSine:
            return &E::sinusoidalOutEasing::run<float>;
        case Ease::InOutSine:
            return &E::sinusoidalInOutEasing::run<float>;
        case Ease::OutBack:
            return &E::backOutEasing::run<float>;
        case Ease::OutElastic:
            return &E::elasticOutEasing::run<float>;
        case Ease::OutBounce:
            return &E::bounceOutEasing::run<float>;
    }
    return &E::quadraticOutEasing::run<float>;
}

// Looked up on each call and not kept, so a handle that outlives its World holds no pointer into
// it. Callers must check for null.
TweenSystem* Tweens() {
    return World::HasCurrent() ? World::Current().Find<TweenSystem>() : nullptr;
}

// Without a system the node keeps its value and `onComplete` is dropped uncalled, so a chain that
// continues from the completion stops here.
TweenHandle Start(Transform& node, float seconds, TweenSystem::Apply apply,
                  std::function<void()> onComplete) {
    TweenSystem* tweens = Tweens();
    if (!tweens) {
        Log::Warningf("Tween on '{}': no tween system is running; nothing moves",
                      node.gameObject().name);
        return {};
    }
    return tweens->Start(node, seconds, std::move(apply), std::move(onComplete));
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Running the curve from 0 to 1 makes its value the eased fraction itself: InQuad at 0.5 gives
    // 0.25. `t` is not clamped.
    return Resolve(ease)(t, 0.0f, 1.0f);
}

void TweenHandle::Kill() const {
    if (TweenSystem* tweens = Tweens(); tweens && id != 0) tweens->Kill(id);
}

bool TweenHandle::IsActive() const {
    TweenSystem* tweens = Tweens();
    return tweens && id != 0 && tweens->IsRunning(id);
}

namespace Tween {

TweenHandle ScaleTo(Transform& node, glm::vec3 target, float seconds,
                    std::function<void()> onComplete, Ease ease) {
    const glm::vec3 from = node.localScale;
    const EaseFunction curve = Resolve(ease);
    // Captured by value because the callback outlives this call. The node is passed in at each
    // step instead, so the closure holds no reference that could dangle.
    auto apply = [from, target, curve](Transform& n, float progress) {
        // Assigned, not computed, so rounding in the curve cannot leave the scale slightly off its
        // target.
        if (progress >= 1.0f) {
            n.localScale = target;
            return;
        }
        // The axes share one progress but each eases over its own range: Linear at 0.25 takes an
        // axis going from 1 to 3 to 1.5, while one going from 1 to 1 stays put.
        for (int i = 0; i < 3; ++i)
            n.localScale[i] = curve(progress, from[i], target[i]);
    };
    return Start(node, seconds, std::move(apply), std::move(onComplete));
}

TweenHandle MoveLocalZ(Transform& node, float z, float seconds, std::function<void()> onComplete,
                       Ease ease) {
    const float from = node.localPosition.z;
    const EaseFunction curve = Resolve(ease);
    auto apply = [from, z, curve](Transform& n, float progress) {
        n.localPosition.z = progress >= 1.0f ? z : curve(progress, from, z);
    };
    return Start(node, seconds, std::move(apply), std::move(onComplete));
}

TweenHandle RotateLocal(Transform& node, glm::vec3 eulerDegrees, float seconds,
                        std::function<void()> onComplete, Ease ease) {
    // The sign test on the dot product and the slerp both expect unit quaternions.
    const glm::quat from = glm::normalize(node.localRotation);
    const glm::quat target = QuatFromEuler(eulerDegrees);
    // q and -q are the same rotation; slerping towards the one in from's
    // hemisphere turns the short way round.
    const glm::quat shortTarget = glm::dot(from, target) < 0.0f ? -target : target;
    const EaseFunction curve = Resolve(ease);
    auto apply = [from, target, shortTarget, curve](Transform& n, float progress) {
        // Ends on `target`, which may have the opposite sign to `shortTarget`; both are the same
        // rotation, so no jump shows.
        if (progress >= 1.0f) {
            n.localRotation = target;
            return;
        }
        // The curve eases the slerp's fraction, not the four components. An overshooting easing
        // passes 1 and turns a little beyond the target before coming back.
        n.localRotation =
            glm::normalize(glm::slerp(from, shortTarget, curve(progress, 0.0f, 1.0f)));
    };
    return Start(node, seconds, std::move(apply), std::move(onComplete));
}

int KillAll(Transform& node) {
    TweenSystem* tweens = Tweens();
    return tweens ? tweens->KillAll(node) : 0;
}

}  // namespace Tween
}  // namespace engine

#include "game/player/CameraEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/model/Material.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace encore {

namespace {

float MoveTowardsZero(float value, float maxStep) {
    if (std::abs(value) <= maxStep) return 0.0f;
    return value > 0.0f ? value - maxStep : value + maxStep;
}

}  // namespace

struct CameraEffects::KickState {
    engine::Ref<CameraEffects> owner;
    float startZ = 0.0f;
    /// The last stage's completion, made once with the kick.
    std::function<void()> endKick;
};

void CameraEffects::Reflect(engine::TypeInfo<CameraEffects>& t) {
    using C = CameraEffects;
    t.State("mainCamera", &C::mainCamera)
        .State("cameraTransform", &C::cameraTransform)
        .State("followCamera", &C::followCamera)
        .State("restFieldOfView", &C::restFieldOfView)
        .State("shakeTimeLeft", &C::shakeTimeLeft)
        .State("shakeMagnitude", &C::shakeMagnitude)
        .State("shakeDecayRate", &C::shakeDecayRate)
        .State("rollAngle", &C::rollAngle)
        .State("rollFactor", &C::rollFactor)
        .State("kickActive", &C::kickActive)
        .State("restLocalPosition", &C::restLocalPosition)
        .Operation("ZoomOut", &C::ZoomOut);
}

void CameraEffects::Awake() {
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    // The rig usually carries both; on the camera below the rig, the rig is an ancestor.
    for (engine::Transform* node = &transform(); node && !followCamera; node = node->parent())
        followCamera = engine::Ref<CameraHandler>(node->gameObject().GetComponent<CameraHandler>());
    if (engine::Camera* camera = mainCamera.Get()) {
        cameraTransform = engine::Ref<engine::Transform>(&camera->transform());
        restLocalPosition = camera->transform().localPosition;
    } else {
        engine::Log::Warningf("CameraEffects on '{}': no main camera in the scene, nothing to move",
                              gameObject().name);
    }
    instance = engine::Ref<CameraEffects>(this);
    if (engine::Camera* camera = mainCamera.Get()) restFieldOfView = camera->fieldOfView;
}

bool CameraEffects::HasCamera(const char* operation) const {
    if (mainCamera && cameraTransform) return true;
    engine::Log::Warningf("CameraEffects on '{}': {} has no main camera, so it does nothing",
                          gameObject().name, operation);
    return false;
}

void CameraEffects::LateUpdate() {
    engine::Transform* camera = cameraTransform.Get();
    if (!camera) return;
    const float dt = engine::Time().deltaTime;
    // Frame times add up in floating point: a shake of 0.2 s at 60 frames a
    // second must end in its 12th frame, not leave a sliver for a 13th.
    const float slack = static_cast<float>(engine::kTimeSlack);
    if (shakeTimeLeft > slack) {
        shakeTimeLeft -= dt;
        const float rx = engine::Random::Range(-1.0f, 1.0f);
        const float ry = engine::Random::Range(-1.0f, 1.0f);
        // The shake never moves the camera along its own z.
        camera->localPosition = {restLocalPosition.x + rx * shakeMagnitude,
                                 restLocalPosition.y + ry * shakeMagnitude, restLocalPosition.z};
        shakeMagnitude = MoveTowardsZero(shakeMagnitude, shakeDecayRate * dt);
        rollAngle = MoveTowardsZero(rollAngle, shakeDecayRate * rollFactor * dt);
        // Both die away linearly over the duration; rounding must not leave a
        // trace of roll jitter behind once the time is up.
        if (shakeTimeLeft <= slack) shakeMagnitude = rollAngle = 0.0f;
    } else if (!kickActive) {
        camera->localPosition = restLocalPosition;
    }
    if (!kickActive) {
        const float r = engine::Random::Range(-1.0f, 1.0f);
        camera->SetLocalEulerAngles({0.0f, 0.0f, rollAngle * r});
    }
}

void CameraEffects::Shake(float duration, float magnitude, float rollFactorValue) {
    if (!HasCamera("Shake")) return;
    if (!(duration > 0.0f)) {
        // Only a running shake decays the roll: one without time would leave it for good.
        engine::Log::Warningf("CameraEffects: a shake needs a duration above 0, not {}", duration);
        return;
    }
    shakeTimeLeft = duration;
    shakeMagnitude = magnitude;
    rollFactor = rollFactorValue;
    shakeDecayRate = magnitude / duration;
    rollAngle = magnitude * rollFactorValue;
}

void CameraEffects::Kick(float distance, float pitchAngle) {
    if (!HasCamera("Kick")) return;
    engine::Transform& camera = *cameraTransform;
    kickActive = true;
    auto kick = std::make_shared<KickState>();
    kick->owner = engine::Ref<CameraEffects>(this);
    kick->startZ = camera.localPosition.z;
    // The completion holds a weak link back so that the state does not keep itself alive.
    std::weak_ptr<KickState> weak = kick;
    kick->endKick = [weak] {
        if (auto k = weak.lock()) EndKick(k);
    };
    engine::Tween::MoveLocalZ(camera, kick->startZ + distance, kKickOutTime,
                              [kick] { ReturnKickPosition(kick); });
    engine::Tween::RotateLocal(camera, {-pitchAngle, 0.0f, 0.0f}, kKickOutTime,
                               [kick] { ReturnKickRotation(kick); });
}

void CameraEffects::ReturnKickPosition(const std::shared_ptr<KickState>& kick) {
    CameraEffects* owner = kick->owner.Get();
    engine::Transform* camera = owner ? owner->cameraTransform.Get() : nullptr;
    if (!camera) return;
    // The return tween keeps the state alive until the last stage has run.
    engine::Tween::MoveLocalZ(*camera, kick->startZ, kKickReturnPositionTime,
                              [kick] { kick->endKick(); });
}

void CameraEffects::ReturnKickRotation(const std::shared_ptr<KickState>& kick) {
    CameraEffects* owner = kick->owner.Get();
    engine::Transform* camera = owner ? owner->cameraTransform.Get() : nullptr;
    if (!camera) return;
    engine::Tween::RotateLocal(*camera, {0.0f, 0.0f, 0.0f}, kKickReturnRotationTime);
}

void CameraEffects::EndKick(const std::shared_ptr<KickState>& kick) {
    if (CameraEffects* owner = kick->owner.Get()) owner->kickActive = false;
}

bool CameraEffects::ZoomStepIsUsable(const char* operation, float step) const {
    if (step > 0.0f) return true;
    // The step divides the frame time: 0 would jump, a negative one would never arrive.
    engine::Log::Warningf("CameraEffects: {} needs a step above 0 seconds per degree, not {}",
                          operation, step);
    return false;
}

void CameraEffects::ZoomIn(float step, float targetFieldOfView) {
    if (!HasCamera("ZoomIn") || !ZoomStepIsUsable("ZoomIn", step)) return;
    StartCoroutine(ZoomInRoutine(++zoomRun, step, targetFieldOfView));
}

void CameraEffects::ZoomOut(float step) {
    if (!HasCamera("ZoomOut") || !ZoomStepIsUsable("ZoomOut", step)) return;
    StartCoroutine(ZoomOutRoutine(++zoomRun, step));
}

engine::Routine CameraEffects::ZoomInRoutine(std::uint64_t run, float step,
                                             float targetFieldOfView) {
    // A newer zoom takes over: two zooms the opposite way would cancel each
    // other's change every frame and neither would ever end.
    while (run == zoomRun) {
        engine::Camera* camera = mainCamera.Get();
        if (!camera) co_return;
        if (camera->fieldOfView <= targetFieldOfView) {
            camera->fieldOfView = targetFieldOfView;
            co_return;
        }
        // Unscaled: pause and slow motion do not hold the zoom.
        camera->fieldOfView -= engine::Time().unscaledDeltaTime / step;
        co_await engine::NextFrame{};
    }
}

engine::Routine CameraEffects::ZoomOutRoutine(std::uint64_t run, float step) {
    while (run == zoomRun) {
        engine::Camera* camera = mainCamera.Get();
        if (!camera) co_return;
        if (camera->fieldOfView > restFieldOfView) {
            camera->fieldOfView = restFieldOfView;
            if (CameraHandler* rig = followCamera.Get()) rig->isFocusing = false;
            co_return;
        }
        camera->fieldOfView += engine::Time().unscaledDeltaTime / step;
        co_await engine::NextFrame{};
    }
}

engine::Routine CameraEffects::MaterialFadeRoutine(float duration,
                                                   std::shared_ptr<engine::Material> material) {
    if (!material) {
        engine::Log::Warningf("CameraEffects on '{}': a fade needs a material", gameObject().name);
        co_return;
    }
    material->SetFloat(kFadeProperty, 0.0f);
    float elapsed = 0.0f;
    // Frame times add up in floating point: a fade of 0.5 s at 60 frames a
    // second must not take a 31st frame.
    while (elapsed < duration - static_cast<float>(engine::kTimeSlack)) {
        co_await engine::NextFrame{};
        elapsed += engine::Time().deltaTime;
        material->SetFloat(kFadeProperty, std::clamp(elapsed / duration, 0.0f, 1.0f));
    }
    // Always ends fully faded, a duration of 0 or less at once.
    material->SetFloat(kFadeProperty, 1.0f);
}

}  // namespace encore

#include "game/player/CameraHandler.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/player/CameraEffects.h"

namespace encore {

namespace {

glm::vec3 DirectionOrZero(const glm::vec3& offset) {
    const float length = glm::length(offset);
    return length > CameraHandler::kShortestDirection ? offset / length : glm::vec3(0.0f);
}

}  // namespace

void CameraHandler::Reflect(engine::TypeInfo<CameraHandler>& t) {
    using C = CameraHandler;
    t.Field("targetTransform", &C::targetTransform)
        .Field("followSpeed", &C::followSpeed)
        .State("followVelocity", &C::followVelocity)
        .State("rigTransform", &C::rigTransform)
        .Field("camTransform", &C::camTransform)
        .State("camLocalPosition", &C::camLocalPosition)
        .Field("camPivotTransform", &C::camPivotTransform)
        .State("camDefaultZ", &C::camDefaultZ)
        .Field("ignoreMask", &C::ignoreMask)
        .Field("yawRotationSpeed", &C::yawRotationSpeed)
        .Field("pitchRotationSpeed", &C::pitchRotationSpeed)
        .Field("minPitchAngle", &C::minPitchAngle)
        .Field("maxPitchAngle", &C::maxPitchAngle)
        .State("yawAngle", &C::yawAngle)
        .State("pitchAngle", &C::pitchAngle)
        .Field("castingSphere", &C::castingSphere)
        .Field("camCollisionOffset", &C::camCollisionOffset)
        .Field("camMinCollisionOffset", &C::camMinCollisionOffset)
        .State("isFocusing", &C::isFocusing)
        .Operation("FollowTarget", &C::FollowTarget)
        .Operation("HandleCameraCollision", &C::HandleCameraCollision)
        .Operation("FocusOn", &C::FocusOn)
        .Operation("ReleaseFocus", &C::ReleaseFocus);
}

void CameraHandler::Awake() {
    rigTransform = engine::Ref<engine::Transform>(&transform());
    singleton = engine::Ref<CameraHandler>(this);
    if (engine::Transform* cam = camTransform.Get()) {
        camDefaultZ = cam->localPosition.z;
        camLocalPosition = cam->localPosition;
    }
    isFocusing = false;
}

void CameraHandler::LogMissing(const char* operation, const char* what, bool* warned) const {
    if (warned && *warned) return;
    engine::Log::Warningf("CameraHandler on '{}': {} has no {}, so it does nothing",
                          gameObject().name, operation, what);
    if (warned) *warned = true;
}

void CameraHandler::FollowTarget(float delta) {
    const engine::Transform* target = targetTransform.Get();
    if (!target) return LogMissing("FollowTarget", "targetTransform", &followWarned);
    // The rig is this object's own node (rigTransform keeps it for automation to read).
    engine::Transform& rig = transform();
    // The caller's delta sets the smoothing time; the step itself always takes
    // the frame's own scaled time.
    rig.SetPosition(engine::SmoothDamp(rig.position(), target->position(), followVelocity,
                                       followSpeed * delta, engine::Time().deltaTime));
}

void CameraHandler::HandleRotation(float delta, float yawInput, float pitchInput) {
    engine::Transform* pivot = camPivotTransform.Get();
    if (!pivot) return LogMissing("HandleRotation", "camPivotTransform", &rotationWarned);
    yawAngle += yawRotationSpeed * yawInput * delta;
    transform().SetRotation(engine::QuatFromEuler({0.0f, yawAngle, 0.0f}));
    // A positive pitch input lowers the angle, which tilts the view up.
    pitchAngle -= pitchRotationSpeed * pitchInput * delta;
    // Not std::clamp: limits the wrong way round are a designer's setting, and
    // then a pitch below the minimum takes the minimum and any other the maximum.
    if (pitchAngle < minPitchAngle)
        pitchAngle = minPitchAngle;
    else if (pitchAngle > maxPitchAngle)
        pitchAngle = maxPitchAngle;
    pivot->SetLocalEulerAngles({pitchAngle, 0.0f, 0.0f});
}

void CameraHandler::HandleCameraCollision(float delta) {
    engine::Transform* cam = camTransform.Get();
    const engine::Transform* pivot = camPivotTransform.Get();
    if (!cam) return LogMissing("HandleCameraCollision", "camTransform", &collisionWarned);
    if (!pivot) return LogMissing("HandleCameraCollision", "camPivotTransform", &collisionWarned);
    float targetZ = camDefaultZ;
    const glm::vec3 origin = pivot->position();
    const glm::vec3 direction = DirectionOrZero(cam->position() - origin);
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(origin, castingSphere, direction, std::abs(camDefaultZ),
                                    ignoreMask, hit)) {
        const float distance = glm::length(hit.point - origin);
        targetZ = -(distance - camCollisionOffset);
    }
    // Subtracted, not set: a camera almost on the pivot is pushed a little further back.
    if (std::abs(targetZ) < camMinCollisionOffset) targetZ -= camMinCollisionOffset;
    const float t = std::clamp(delta * kCollisionEaseRate, 0.0f, 1.0f);
    camLocalPosition.z = cam->localPosition.z + (targetZ - cam->localPosition.z) * t;
    cam->localPosition = camLocalPosition;
}

void CameraHandler::FocusOn(engine::Ref<engine::Transform> target) {
    const engine::Transform* focus = target.Get();
    engine::Transform* pivot = camPivotTransform.Get();
    CameraEffects* effects = CameraEffects::Instance();
    if (!focus) return LogMissing("FocusOn", "target", nullptr);
    if (!pivot) return LogMissing("FocusOn", "camPivotTransform", nullptr);
    if (!effects) return LogMissing("FocusOn", "CameraEffects instance", nullptr);
    isFocusing = true;
    engine::Transform& rig = transform();
    const glm::vec3 direction = DirectionOrZero(focus->position() - rig.position());
    // The yaw of the rotation that looks along the direction with the world's
    // up; a direction of zero looks along +z.
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0.0f) yaw += 360.0f;
    rig.SetRotation(engine::QuatFromEuler({0.0f, yaw, 0.0f}));
    // The pivot takes the pitch of the rig's new rotation, which has none: the
    // view ends level rather than aimed at the target's height.
    pivot->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    rig.SetPosition(rig.position() + glm::vec3(0.0f, kFocusRise, 0.0f));
    effects->ZoomIn(kFocusZoomStep, kFocusFieldOfView);
}

void CameraHandler::ReleaseFocus() {
    CameraEffects* effects = CameraEffects::Instance();
    if (!effects) return LogMissing("ReleaseFocus", "CameraEffects instance", nullptr);
    transform().SetPosition(transform().position() - glm::vec3(0.0f, kFocusRise, 0.0f));
    isFocusing = false;
    effects->ZoomOut(kFocusZoomStep);
}

}  // namespace encore

/*
 * Computes the view's per-frame rules in free functions that keep no state, so the caller holds
 * the angles, zoom flag and bob phase between frames. TurnView's result goes to AimView, and
 * NextZoomed's to ZoomTarget, whose answer EaseFieldOfView steps towards. A null camera or joint
 * is skipped.
 */
#include "game/player/FirstPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace encore {

// The clamp stops a long frame from overshooting: 60 towards 30 at rate 5 moves a tenth of the gap
// in 0.02 s, to 57, and lands on 30 from 0.2 s on.
float EaseTowards(float value, float target, float rate, float time) {
    return value + (target - value) * std::clamp(rate * time, 0.0f, 1.0f);
}

LookAngles TurnView(float bodyYaw, float pitch, glm::vec2 delta, const LookTuning& tuning) {
    // The deltas are already per frame, so they are not scaled by the frame time.
    LookAngles angles;
    angles.yaw = bodyYaw + delta.x * tuning.sensitivity;
    const float tilt = delta.y * tuning.sensitivity;
    // With sensitivity 2 and a limit of 50, a pitch of -48 and a vertical delta of 3 give -54 by
    // default, held at -50.
    angles.pitch =
        std::clamp(tuning.invert ? pitch + tilt : pitch - tilt, -tuning.maxAngle, tuning.maxAngle);
    return angles;
}

void AimView(engine::Transform& body, engine::Camera* camera, const LookAngles& angles) {
    body.SetLocalEulerAngles({0.0f, angles.yaw, 0.0f});
    if (camera) camera->transform().SetLocalEulerAngles({angles.pitch, 0.0f, 0.0f});
}

bool NextZoomed(bool zoomed, KeyEdges key, bool holdToZoom, bool sprinting, bool blocked) {
    if (blocked) return holdToZoom && key.up ? false : zoomed;
    if (sprinting) return zoomed;
    // Toggle mode reads presses alone; in hold mode a press wins over a release in the same frame.
    if (!holdToZoom) return key.down ? !zoomed : zoomed;
    if (key.down) return true;
    if (key.up) return false;
    return zoomed;
}

std::optional<float> ZoomTarget(bool zoomed, bool sprinting, float fov, float zoomFOV) {
    if (zoomed) return zoomFOV;
    if (!sprinting) return fov;
    return std::nullopt;
}

void EaseFieldOfView(engine::Camera* camera, float target, float rate, float frameTime) {
    if (camera) camera->fieldOfView = EaseTowards(camera->fieldOfView, target, rate, frameTime);
}

float BobRate(bool sprinting, bool crouched, const BobTuning& tuning) {
    // Sprinting is tested first and so wins over crouching: 10 + 7 gives 17, against 10 * 0.5 = 5
    // for a crouch.
    if (sprinting) return tuning.speed + tuning.sprintSpeed;
    if (crouched) return tuning.speed * tuning.crouchFactor;
    return tuning.speed;
}

void BobJoint(engine::Transform* joint, glm::vec3 rest, float phase, const BobTuning& tuning) {
    if (joint) joint->localPosition = rest + std::sin(phase) * tuning.amount;
}

void SettleJoint(engine::Transform* joint, glm::vec3 rest, float rate, float frameTime) {
    if (!joint) return;
    for (int axis = 0; axis < 3; ++axis)
        joint->localPosition[axis] =
            EaseTowards(joint->localPosition[axis], rest[axis], rate, frameTime);
}

}  // namespace encore

/*
 * Pushes a physics body along the camera's view from stick input, picks its animation from the
 * speed that results, and keeps the camera rig with it. Input becomes a velocity change in
 * FixedUpdate, Update reads the body's actual velocity back to choose the gait, and LateUpdate
 * moves the rig. The references are settled in Awake, yet each step fetches them again and returns
 * early when one it can't do without is gone. A focus on the rig stops the walking, following and
 * looking, but not the collision check. The button operations stand apart from this loop and act
 * on the camera effects, the ball and the global clock.
 */
#include "game/player/ShowcaseDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "game/core/GameManager.h"
#include "game/player/CameraEffects.h"
#include "game/player/VelocityChange.h"
#include "game/util/SlowMotionManager.h"

namespace encore {

void ShowcaseDriver::Reflect(engine::TypeInfo<ShowcaseDriver>& t) {
    using C = ShowcaseDriver;
    // "walking" is worked out from the gait on each read, so it can be watched but not set.
    t.Field("rig", &C::rig)
        .Field("walker", &C::walker)
        .Field("joystick", &C::joystick)
        .Field("lookInput", &C::lookInput)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("maxVelocityChange", &C::maxVelocityChange)
        .Field("turnRate", &C::turnRate)
        .Field("walkStartSpeed", &C::walkStartSpeed)
        .Field("walkStopSpeed", &C::walkStopSpeed)
        .Field("walkClipSpeed", &C::walkClipSpeed)
        .Field("gaitFade", &C::gaitFade)
        .ReadOnly("walking", [](const C& c) { return c.gait == Gait::Walk; })
        .Field("shakeDuration", &C::shakeDuration)
        .Field("shakeMagnitude", &C::shakeMagnitude)
        .Field("shakeRollFactor", &C::shakeRollFactor)
        .Field("kickDistance", &C::kickDistance)
        .Field("kickPitchAngle", &C::kickPitchAngle)
        .Field("ball", &C::ball)
        .Field("ballStart", &C::ballStart)
        .Field("ballVelocity", &C::ballVelocity)
        .Operation("ShakeCamera", &C::ShakeCamera)
        .Operation("KickCamera", &C::KickCamera)
        .Operation("RollBall", &C::RollBall)
        .Operation("GoHome", &C::GoHome);
}

void ShowcaseDriver::Awake() {
    // A reference set in the scene wins; the search runs only for an empty one.
    if (!joystick)
        joystick = engine::Ref<engine::Joystick>(engine::FindObjectOfType<engine::Joystick>());
    if (!lookInput)
        lookInput = engine::Ref<CameraTouchRotator>(engine::FindObjectOfType<CameraTouchRotator>());
    const std::string& name = gameObject().name;
    if (!rig) engine::Log::Warningf("ShowcaseDriver on '{}': no rig to drive", name);
    if (!walker) engine::Log::Warningf("ShowcaseDriver on '{}': no walker, walking is off", name);
    if (!joystick)
        engine::Log::Warningf("ShowcaseDriver on '{}': no Joystick in the scene, walking is off",
                              name);
    if (!lookInput)
        engine::Log::Warningf(
            "ShowcaseDriver on '{}': no CameraTouchRotator in the scene, looking is off", name);
    // Looked up once, so the walker has to be set before Awake for its gait to show.
    if (engine::Rigidbody* body = walker.Get())
        walkerAnimator = engine::Ref<engine::Animator>(
            body->gameObject().GetComponentInChildren<engine::Animator>());
}

bool ShowcaseDriver::Focusing() const {
    const CameraHandler* handler = rig.Get();
    // With no rig there is nothing to focus, so this is false.
    return handler && handler->isFocusing;
}

void ShowcaseDriver::FixedUpdate() {
    engine::Rigidbody* body = walker.Get();
    const CameraHandler* handler = rig.Get();
    // The rig is needed as much as the body: without it there is no view to walk along.
    if (!body || !handler) return;
    const engine::Joystick* stick = joystick.Get();
    float h = stick ? stick->Horizontal() : 0.0f;
    float v = stick ? stick->Vertical() : 0.0f;
    // The input is zeroed instead of returning, so the force below still brakes the walker to a
    // stand when a focus begins.
    if (Focusing()) h = v = 0.0f;
    // Along the view: the rig carries a pure yaw, so its forward is level.
    const engine::Transform& view = handler->transform();
    glm::vec3 direction = view.right() * h + view.forward() * v;
    direction.y = 0.0f;
    // Asks for the gap between the wanted and the present velocity. From rest, a direction of
    // length 1 at the default 2.5 asks for 2.5, well inside the limit of 10, so the walker gets up
    // to speed in one step; with no input the same sum brings it to a stop.
    body->AddForce(VelocityChange(direction * walkSpeed, body->velocity(), maxVelocityChange),
                   engine::ForceMode::VelocityChange);

    // With hardly any input the walker keeps its facing; a zero direction would give an angle of 0
    // and swing it round to +Z.
    if (glm::length(direction) < 0.1f) return;
    // Turn to face the way it walks, the short way round.
    engine::Transform& node = body->transform();
    // x goes first, so the yaw is measured from +Z: a direction of (1, 0, 0) gives 90 degrees.
    const glm::quat facing =
        engine::QuatFromEuler({0.0f, glm::degrees(std::atan2(direction.x, direction.z)), 0.0f});
    // At a turn rate of 8 and a step of 0.02 s, t is 0.16, so a step closes 16% of the angle left.
    // The clamp keeps a long step from turning past the goal.
    const float t = std::clamp(turnRate * engine::Time().deltaTime, 0.0f, 1.0f);
    node.SetRotation(glm::slerp(node.rotation(), facing, t));
}

void ShowcaseDriver::Update() {
    AnimateGait();
}

void ShowcaseDriver::AnimateGait() {
    engine::Rigidbody* body = walker.Get();
    engine::Animator* animator = walkerAnimator.Get();
    if (!body || !animator) return;
    glm::vec3 velocity = body->velocity();
    // Height is left out, so falling or being lifted doesn't count as walking.
    const float speed = glm::length(glm::vec2(velocity.x, velocity.z));
    // With the default thresholds, 0.4 m/s keeps the walk going while slowing down and the idle
    // while speeding up.
    const Gait next = PickGait(gait, speed, {walkStartSpeed, walkStopSpeed});
    if (next != gait) {
        // Stored before the fade, which picks its state name from it. The fade is asked for only
        // on a change, not on every frame.
        gait = next;
        animator->CrossFadeInFixedTime(
            engine::Animator::StringToHash(gait == Gait::Walk ? kWalkState : kIdleState), gaitFade);
    }
    // In step with the ground while walking; the idle keeps its own pace.
    animator->speed = gait == Gait::Walk ? WalkPlaybackSpeed(speed, walkClipSpeed) : 1.0f;
}

void ShowcaseDriver::LateUpdate() {
    CameraHandler* handler = rig.Get();
    if (!handler) return;
    const engine::TimeState& time = engine::Time();
    // With no look input the deltas are zero, and the rig still follows.
    const CameraTouchRotator* look = lookInput.Get();
    // While a focus holds, the rig stays turned to it and raised.
    if (!Focusing()) {
        handler->FollowTarget(time.deltaTime);
        // The look deltas are already per frame, so the rotation takes a delta of 1:
        // its speeds are degrees per unit of look delta.
        handler->HandleRotation(1.0f, look ? look->horizontalDelta() : 0.0f,
                                look ? look->verticalDelta() : 0.0f);
    }
    // Unscaled, so the camera keeps clear of walls in slow motion too.
    handler->HandleCameraCollision(time.unscaledDeltaTime);
}

void ShowcaseDriver::ShakeCamera() {
    CameraEffects* effects = CameraEffects::Instance();
    if (!effects) {
        engine::Log::Warning("ShowcaseDriver: no CameraEffects in the scene, so no shake");
        return;
    }
    // The settings are read at each press, so a value changed while the scene runs counts from the
    // next shake.
    effects->Shake(shakeDuration, shakeMagnitude, shakeRollFactor);
}

void ShowcaseDriver::KickCamera() {
    CameraEffects* effects = CameraEffects::Instance();
    if (!effects) {
        engine::Log::Warning("ShowcaseDriver: no CameraEffects in the scene, so no kick");
        return;
    }
    effects->Kick(kickDistance, kickPitchAngle);
}

void ShowcaseDriver::RollBall() {
    engine::Rigidbody* body = ball.Get();
    if (!body) {
        engine::Log::Warningf("ShowcaseDriver on '{}': no ball to roll", gameObject().name);
        return;
    }
    // The ball may still be rolling from the last press, so its spin is cleared and its velocity
    // replaced as well; otherwise the old motion would carry over into the new roll.
    body->transform().SetPosition(ballStart);
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetVelocity(ballVelocity);
}

void ShowcaseDriver::GoHome() {
    // A slow motion cut short by leaving would keep its time scale and physics step.
    engine::TimeState& time = engine::Time();
    // The clock is global and outlives the scene, so it is put right before the load, and also
    // when there is no game manager to load anything.
    time.timeScale = 1.0f;
    time.fixedDeltaTime = SlowMotionManager::kBasePhysicsStep;
    if (GameManager* game = GameManager::InstanceFor("ShowcaseDriver")) game->LoadScene(kHomeScene);
}

}  // namespace encore

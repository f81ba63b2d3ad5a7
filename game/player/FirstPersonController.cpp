/*
 * Runs the player in two loops that talk through shared flags. Update turns the view, applies the
 * zoom, jump and crouch keys, spends or refills the sprint stamina, probes the ground and bobs the
 * head; FixedUpdate reads the stick and pushes the rigid body. Move sets `walking` and
 * `sprinting`, which Update's steps read, while Update supplies `grounded`, the stamina and the
 * cooldown that Move tests. Awake must come first, because it finds the parts and records the
 * standing scale and the joint's rest position that crouch and bob return to.
 */
#include "game/player/FirstPersonController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/model/Texture.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/SprintHud.h"
#include "game/player/VelocityChange.h"

namespace encore {

namespace {

// Climbs from the object through its parents, so a collider on a child at any depth counts as part
// of the root. The root itself counts too, and a null object does not.
bool IsPartOf(const engine::GameObject* object, const engine::Transform& root) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

}  // namespace

// Settings are registered with Field and running values with State. The list is kept by hand, so a
// new member has to be added here as well.
void FirstPersonController::Reflect(engine::TypeInfo<FirstPersonController>& t) {
    using C = FirstPersonController;
    t.Field("playerCamera", &C::playerCamera)
        .Field("fov", &C::fov)
        .Field("invertCamera", &C::invertCamera)
        .Field("cameraCanMove", &C::cameraCanMove)
        .Field("mouseSensitivity", &C::mouseSensitivity)
        .Field("maxLookAngle", &C::maxLookAngle)
        .Field("lockCursor", &C::lockCursor)
        .Field("crosshair", &C::crosshair)
        .Field("crosshairImage", &C::crosshairImage)
        .Field("crosshairColor", &C::crosshairColor)
        .Field("enableZoom", &C::enableZoom)
        .Field("holdToZoom", &C::holdToZoom)
        .Field("zoomKey", &C::zoomKey)
        .Field("zoomFOV", &C::zoomFOV)
        .Field("zoomStepTime", &C::zoomStepTime)
        .Field("playerCanMove", &C::playerCanMove)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("maxVelocityChange", &C::maxVelocityChange)
        .Field("enableSprint", &C::enableSprint)
        .Field("unlimitedSprint", &C::unlimitedSprint)
        .Field("sprintKey", &C::sprintKey)
        .Field("sprintSpeed", &C::sprintSpeed)
        .Field("sprintDuration", &C::sprintDuration)
        .Field("sprintCooldown", &C::sprintCooldown)
        .Field("sprintFOV", &C::sprintFOV)
        .Field("sprintFOVStepTime", &C::sprintFOVStepTime)
        .Field("useSprintBar", &C::useSprintBar)
        .Field("hideBarWhenFull", &C::hideBarWhenFull)
        .Field("sprintBarBG", &C::sprintBarBG)
        .Field("sprintBar", &C::sprintBar)
        .Field("sprintBarWidthPercent", &C::sprintBarWidthPercent)
        .Field("sprintBarHeightPercent", &C::sprintBarHeightPercent)
        .Field("enableJump", &C::enableJump)
        .Field("jumpKey", &C::jumpKey)
        .Field("jumpPower", &C::jumpPower)
        .Field("enableCrouch", &C::enableCrouch)
        .Field("holdToCrouch", &C::holdToCrouch)
        .Field("crouchKey", &C::crouchKey)
        .Field("crouchHeight", &C::crouchHeight)
        .Field("speedReduction", &C::speedReduction)
        .Field("enableHeadBob", &C::enableHeadBob)
        .Field("joint", &C::joint)
        .Field("bobSpeed", &C::bobSpeed)
        .Field("bobAmount", &C::bobAmount)
        .Field("joystick", &C::joystick)
        .Field("keyBlockers", &C::keyBlockers)
        .State("rigidBody", &C::rigidBody)
        .State("yawAngle", &C::yawAngle)
        .State("pitchAngle", &C::pitchAngle)
        .State("crosshairGraphic", &C::crosshairGraphic)
        .State("zoomed", &C::zoomed)
        .State("walking", &C::walking)
        .State("sprintBarGroup", &C::sprintBarGroup)
        .State("sprinting", &C::sprinting)
        .State("sprintTimeLeft", &C::sprintTimeLeft)
        .State("sprintBarPixelWidth", &C::sprintBarPixelWidth)
        .State("sprintBarPixelHeight", &C::sprintBarPixelHeight)
        .State("sprintCoolingDown", &C::sprintCoolingDown)
        .State("sprintCooldownStart", &C::sprintCooldownStart)
        .State("grounded", &C::grounded)
        .State("crouched", &C::crouched)
        .State("standingScale", &C::standingScale)
        .State("jointRestPosition", &C::jointRestPosition)
        .State("bobTimer", &C::bobTimer)
        .State("lookInput", &C::lookInput);
}

void FirstPersonController::Awake() {
    rigidBody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    crosshairGraphic =
        engine::Ref<engine::Image>(gameObject().GetComponentInChildren<engine::Image>(true));
    if (engine::Camera* camera = playerCamera.Get()) camera->fieldOfView = fov;
    // Taken before any crouch can change it: ToggleCrouch restores this scale, and the bob swings
    // about the joint position stored next.
    standingScale = transform().localScale;
    if (engine::Transform* j = joint.Get()) jointRestPosition = j->localPosition;
    // An unlimited sprint starts with no time left, yet Move asks for more than 0. The refill in
    // Sprint lifts it above 0 on the first frame, and nothing drains it afterwards.
    if (!unlimitedSprint) {
        sprintTimeLeft = sprintDuration;
        sprintCooldownStart = sprintCooldown;
    }
    if (!joystick)
        joystick = engine::Ref<engine::Joystick>(engine::FindObjectOfType<engine::Joystick>());
    lookInput = engine::Ref<CameraTouchRotator>(engine::FindObjectOfType<CameraTouchRotator>());

    // A missing piece leaves its feature idle; say so once so the scene can be fixed.
    const std::string& name = gameObject().name;
    if (!rigidBody)
        engine::Log::Warningf("FirstPersonController on '{}': no Rigidbody, the body will not move",
                              name);
    if (!joystick)
        engine::Log::Warningf(
            "FirstPersonController on '{}': no Joystick in the scene, walking is off", name);
    if (!lookInput)
        engine::Log::Warningf(
            "FirstPersonController on '{}': no CameraTouchRotator in the scene, looking is off",
            name);
    if (!crosshairGraphic)
        engine::Log::Warningf("FirstPersonController on '{}': no crosshair Image on the player",
                              name);
}

void FirstPersonController::Start() {
    if (lockCursor) engine::Input::SetCursorLocked(true);
    ShowCrosshair(crosshairGraphic.Get(), crosshair, crosshairImage, crosshairColor);
    sprintBarGroup = engine::Ref<engine::CanvasGroup>(
        gameObject().GetComponentInChildren<engine::CanvasGroup>(true));
    if (useSprintBar && !sprintBarGroup)
        engine::Log::Warningf(
            "FirstPersonController on '{}': no CanvasGroup around the sprint bar, it will not fade",
            gameObject().name);
    // The bar is sized once, from the screen as it is at Start; a later change of resolution does
    // not pass through here.
    if (useSprintBar) {
        const SprintBarSize size =
            SprintBarPixels(sprintBarWidthPercent, sprintBarHeightPercent,
                            engine::Application().screenWidth, engine::Application().screenHeight);
        sprintBarPixelWidth = size.width;
        sprintBarPixelHeight = size.height;
        ShowSprintBar(sprintBarBG, sprintBar, true, size);
        // The stamina starts full, so the bar starts hidden. Move fades it in when a limited
        // sprint begins.
        if (hideBarWhenFull)
            if (engine::CanvasGroup* group = sprintBarGroup.Get()) group->SetAlpha(0.0f);
    } else {
        ShowSprintBar(sprintBarBG, sprintBar, false, {});
    }
}

// Empty references are skipped, and an empty list blocks nothing.
bool FirstPersonController::ControlsBlocked() const {
    for (const engine::Ref<engine::GameObject>& blocker : keyBlockers)
        if (const engine::GameObject* o = blocker.Get(); o && o->activeInHierarchy()) return true;
    return false;
}

// The order matters. Zoom runs before Sprint, which clears `zoomed` and takes over the field of
// view. The jump tests the `grounded` left by the previous frame's probe, since ProbeGround runs
// after it. `blocked` is read once so that zoom, jump and crouch agree within the frame; looking
// does not depend on it.
void FirstPersonController::Update() {
    const float frameTime = engine::Time().deltaTime;
    const bool blocked = ControlsBlocked();
    if (cameraCanMove) Look();
    if (enableZoom) Zoom(frameTime, blocked);
    if (enableSprint) Sprint(frameTime);
    if (enableJump && !blocked && engine::Input::GetKeyDown(jumpKey) && grounded) TryJump();
    if (enableCrouch) Crouch(blocked);
    ProbeGround();
    if (enableHeadBob) ApplyHeadBob(frameTime);
}

void FirstPersonController::Look() {
    // Applied at a time scale of 0 too (the look input gives no deltas then).
    const CameraTouchRotator* look = lookInput.Get();
    const glm::vec2 delta =
        look ? glm::vec2(look->horizontalDelta(), look->verticalDelta()) : glm::vec2(0.0f);
    // The yaw is read back from the body, but the pitch is carried in `pitchAngle`, which keeps it
    // in the signed range that the clamp to ±maxLookAngle needs. The tuning is filled by position,
    // so its values must follow the order of LookTuning's fields.
    const LookAngles angles = TurnView(transform().localEulerAngles().y, pitchAngle, delta,
                                       {mouseSensitivity, invertCamera, maxLookAngle});
    yawAngle = angles.yaw;
    pitchAngle = angles.pitch;
    AimView(transform(), playerCamera.Get(), angles);
}

void FirstPersonController::Zoom(float frameTime, bool blocked) {
    const KeyEdges key{engine::Input::GetKeyDown(zoomKey), engine::Input::GetKeyUp(zoomKey)};
    zoomed = NextZoomed(zoomed, key, holdToZoom, sprinting, blocked);
    // No target comes back during an unzoomed sprint, which leaves the field of view to Sprint's
    // easing towards `sprintFOV`.
    if (const std::optional<float> target = ZoomTarget(zoomed, sprinting, fov, zoomFOV))
        EaseFieldOfView(playerCamera.Get(), *target, zoomStepTime, frameTime);
}

void FirstPersonController::Sprint(float frameTime) {
    // Remembered from before the drain, so the frame in which the stamina runs out does not also
    // refill it.
    const bool wasSprinting = sprinting;
    if (sprinting) {
        zoomed = false;
        EaseFieldOfView(playerCamera.Get(), sprintFOV, sprintFOVStepTime, frameTime);
        if (!unlimitedSprint) {
            sprintTimeLeft -= frameTime;
            if (sprintTimeLeft <= 0.0f) {
                sprinting = false;
                sprintCoolingDown = true;
            }
        }
    }
    // The stamina refills whenever no sprint is under way, the cooldown included.
    if (!wasSprinting)
        sprintTimeLeft = std::clamp(sprintTimeLeft + frameTime, 0.0f, sprintDuration);
    // A sprint that has just run out starts its countdown in this same call. With a cooldown of
    // 0.5 and frames of 0.02 s the flag clears after about 25 frames, and the next frame puts 0.5
    // back for the following sprint.
    if (sprintCoolingDown) {
        // The countdown runs on the setting itself and is restored from the copy.
        sprintCooldown -= frameTime;
        if (sprintCooldown <= 0.0f) sprintCoolingDown = false;
    } else {
        sprintCooldown = sprintCooldownStart;
    }
    if (useSprintBar && !unlimitedSprint)
        ShowSprintTimeLeft(sprintBar.Get(), sprintTimeLeft, sprintDuration);
}

// In toggle mode each unblocked press flips the crouch and the release does nothing. In hold mode
// a sprint may already have stood the body up while the key is down; the release then finds
// `crouched` false and leaves the scale and speed alone.
void FirstPersonController::Crouch(bool blocked) {
    if (engine::Input::GetKeyDown(crouchKey) && !blocked) {
        // Whatever happened before, the key down crouches (a crouch held from
        // before is stood up first, so the walk is slowed once).
        if (holdToCrouch && crouched) ToggleCrouch();
        ToggleCrouch();
    } else if (engine::Input::GetKeyUp(crouchKey) && holdToCrouch && crouched) {
        // And the key up stands, under a panel too: a crouch is never left held.
        ToggleCrouch();
    }
}

void FirstPersonController::ToggleCrouch() {
    if (crouched) {
        transform().localScale = standingScale;
        walkSpeed /= speedReduction;
        crouched = false;
    } else {
        transform().localScale = {standingScale.x, crouchHeight, standingScale.z};
        walkSpeed *= speedReduction;
        crouched = true;
    }
}

void FirstPersonController::TryJump() {
    if (grounded) {
        if (engine::Rigidbody* body = rigidBody.Get())
            body->AddForce({0.0f, jumpPower, 0.0f}, engine::ForceMode::Impulse);
        grounded = false;
    }
    // Jumping also ends a toggled crouch. A held one is left to the release of its key.
    if (crouched && !holdToCrouch) ToggleCrouch();
}

void FirstPersonController::ProbeGround() {
    const engine::Transform& body = transform();
    const glm::vec3 position = body.position();
    // Half the y scale follows a crouch: a scale of 1 starts the ray 0.5 below the body's
    // position, one of 0.75 starts it 0.375 below.
    glm::vec3 origin{position.x, position.y - 0.5f * body.localScale.y, position.z};
    const glm::vec3 direction = body.rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    // The probe starts inside the player's own collider: a hit on the player's
    // own body is stepped past, so only the ground below can count.
    const engine::LayerMask mask{~(1 << engine::LayerMask::kIgnoreRaycastLayer)};
    float reach = kGroundProbeLength;
    grounded = false;
    // Four own colliders in a row, or a reach used up, end the search with `grounded` still false.
    for (int attempt = 0; attempt < 4 && reach > 0.0f; ++attempt) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, reach, mask, hit)) return;
        const bool own =
            (hit.rigidbody && hit.rigidbody == rigidBody.Get()) || IsPartOf(hit.gameObject, body);
        if (!own) {
            grounded = true;
            return;
        }
        // The extra millimetre starts the next ray beyond the surface just hit, so it is not found
        // again. An own hit at 0.25 leaves 0.75 - 0.251 = 0.499 of reach, which keeps the total
        // probe length fixed.
        const float step = hit.distance + 1e-3f;
        origin += direction * step;
        reach -= step;
    }
}

void FirstPersonController::ApplyHeadBob(float frameTime) {
    if (walking) {
        // Filled by position, in the order of BobTuning's fields. `sprintSpeed` and
        // `speedReduction` serve twice, so tuning the movement also changes the bob's rhythm.
        const BobTuning tuning{bobSpeed, bobAmount, sprintSpeed, speedReduction};
        bobTimer += frameTime * BobRate(sprinting, crouched, tuning);
        BobJoint(joint.Get(), jointRestPosition, bobTimer, tuning);
    } else {
        // The phase restarts at 0, where the sine is 0, so the next walk begins its swing from the
        // rest position. `bobSpeed` doubles as the settling rate here.
        bobTimer = 0.0f;
        SettleJoint(joint.Get(), jointRestPosition, bobSpeed, frameTime);
    }
}

void FirstPersonController::FixedUpdate() {
    if (playerCanMove) Move(engine::Time().fixedDeltaTime);
}

glm::vec3 FirstPersonController::VelocityChangeTowards(float h, float v, float speed) const {
    // The stick's tilt scales the speed: a forward push of 0.5 at a speed of 5 aims for 2.5. The
    // body's rotation turns that into a world direction.
    const glm::vec3 target = transform().rotation() * glm::vec3(h, 0.0f, v) * speed;
    const glm::vec3 current = rigidBody ? rigidBody->velocity() : glm::vec3(0.0f);
    return VelocityChange(target, current, maxVelocityChange);
}

// With the stick centred or blocked the target velocity is zero, so the same push that drives the
// body also brakes it. `stepTime` is used only to fade the bar.
void FirstPersonController::Move(float stepTime) {
    // Under a panel the stick and the keys give nothing: the body comes to rest.
    const bool blocked = ControlsBlocked();
    const engine::Joystick* stick = blocked ? nullptr : joystick.Get();
    const float h = stick ? stick->Horizontal() : 0.0f;
    const float v = stick ? stick->Vertical() : 0.0f;
    // A sideways push walks even in the air, a forward one only on the ground.
    walking = h != 0.0f || (v != 0.0f && grounded);
    engine::Rigidbody* body = rigidBody.Get();
    if (enableSprint && !blocked && engine::Input::GetKey(sprintKey) && sprintTimeLeft > 0.0f &&
        !sprintCoolingDown) {
        const glm::vec3 change = VelocityChangeTowards(h, v, sprintSpeed);
        // Holding the sprint key while standing still needs no change of velocity, so it neither
        // starts a sprint nor spends stamina.
        if (change.x != 0.0f || change.z != 0.0f) {
            sprinting = true;
            if (crouched) ToggleCrouch();
            if (hideBarWhenFull && !unlimitedSprint)
                FadeSprintBarIn(sprintBarGroup.Get(), stepTime);
        }
        if (body) body->AddForce(change, engine::ForceMode::VelocityChange);
    } else {
        // Reached when the key is up, a panel is shown, sprinting is disabled, the stamina is
        // spent or the cooldown is running; each of these ends the sprint.
        sprinting = false;
        // The exact comparison works because the refill's clamp returns `sprintDuration` itself
        // once the sum passes it.
        if (hideBarWhenFull && sprintTimeLeft == sprintDuration)
            FadeSprintBarOut(sprintBarGroup.Get(), stepTime);
        const glm::vec3 change = VelocityChangeTowards(h, v, walkSpeed);
        if (body) body->AddForce(change, engine::ForceMode::VelocityChange);
    }
}

}  // namespace encore

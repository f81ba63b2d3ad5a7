// The player's body in a level: turns the body and tilts the camera from the
// touch look deltas, walks it by physics from the on-screen joystick, and adds
// sprint with a stamina bar, zoom, jump, crouch and a head bob on keys.
// It holds the settings and the order of the rules, and moves the body itself;
// the view's rules are in FirstPersonCamera, the crosshair and bar in SprintHud.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/player/CameraTouchRotator.h"

namespace engine {
struct Texture;
}

namespace encore {

class FirstPersonController : public engine::Component {
  public:
    /// The ground probe's reach below the bottom half of the body.
    static constexpr float kGroundProbeLength = 0.75f;

    engine::Ref<engine::Camera> playerCamera;
    float fov = 60.0f;
    /// The designer's look sense and speed; the player's "invert look" and
    /// look sensitivity act on the look input (CameraTouchRotator).
    bool invertCamera = false;
    bool cameraCanMove = true;
    float mouseSensitivity = 2.0f;
    float maxLookAngle = 50.0f;
    bool lockCursor = true;
    bool crosshair = true;
    std::shared_ptr<engine::Texture> crosshairImage;
    glm::vec4 crosshairColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool enableZoom = true;
    bool holdToZoom = false;
    engine::KeyCode zoomKey = engine::KeyCode::Mouse1;
    float zoomFOV = 30.0f;
    float zoomStepTime = 5.0f;
    bool playerCanMove = true;
    float walkSpeed = 5.0f;
    float maxVelocityChange = 10.0f;
    bool enableSprint = true;
    bool unlimitedSprint = false;
    engine::KeyCode sprintKey = engine::KeyCode::LeftShift;
    float sprintSpeed = 7.0f;
    float sprintDuration = 5.0f;
    float sprintCooldown = 0.5f;
    float sprintFOV = 80.0f;
    float sprintFOVStepTime = 10.0f;
    bool useSprintBar = true;
    bool hideBarWhenFull = true;
    engine::Ref<engine::Image> sprintBarBG;
    engine::Ref<engine::Image> sprintBar;
    float sprintBarWidthPercent = 0.3f;
    float sprintBarHeightPercent = 0.015f;
    bool enableJump = true;
    engine::KeyCode jumpKey = engine::KeyCode::Space;
    float jumpPower = 5.0f;
    bool enableCrouch = true;
    bool holdToCrouch = true;
    engine::KeyCode crouchKey = engine::KeyCode::LeftControl;
    float crouchHeight = 0.75f;
    float speedReduction = 0.5f;
    bool enableHeadBob = true;
    engine::Ref<engine::Transform> joint;
    float bobSpeed = 10.0f;
    glm::vec3 bobAmount{0.15f, 0.05f, 0.0f};
    /// The on-screen stick that walks the body; the first one in the loaded
    /// scenes when the scene leaves it empty.
    engine::Ref<engine::Joystick> joystick;
    /// Panels that take the controls from the player while shown (the pause
    /// panel, the tutorial card): the body neither walks nor sprints, jumps,
    /// crouches or zooms by stick or key then, time running or not.
    std::vector<engine::Ref<engine::GameObject>> keyBlockers;

    /// True while one of keyBlockers is shown.
    bool ControlsBlocked() const;

    static void Reflect(engine::TypeInfo<FirstPersonController>& t);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void Look();
    void Zoom(float frameTime, bool blocked);
    void Sprint(float frameTime);
    void Crouch(bool blocked);
    void ToggleCrouch();
    void TryJump();
    void ProbeGround();
    void ApplyHeadBob(float frameTime);
    void Move(float stepTime);
    /// The horizontal velocity change that brings the body to `speed` along the stick.
    glm::vec3 VelocityChangeTowards(float h, float v, float speed) const;

    engine::Ref<engine::Rigidbody> rigidBody;
    float yawAngle = 0.0f;
    float pitchAngle = 0.0f;
    engine::Ref<engine::Image> crosshairGraphic;
    bool zoomed = false;
    bool walking = false;
    engine::Ref<engine::CanvasGroup> sprintBarGroup;
    bool sprinting = false;
    float sprintTimeLeft = 0.0f;
    float sprintBarPixelWidth = 0.0f;
    float sprintBarPixelHeight = 0.0f;
    bool sprintCoolingDown = false;
    float sprintCooldownStart = 0.0f;
    bool grounded = false;
    bool crouched = false;
    glm::vec3 standingScale{1.0f};
    glm::vec3 jointRestPosition{0.0f};
    float bobTimer = 0.0f;
    engine::Ref<CameraTouchRotator> lookInput;
};

}  // namespace encore

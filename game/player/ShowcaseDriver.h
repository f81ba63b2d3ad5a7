// Drives the showcase scene: walks a character with the on-screen joystick
// along the view, cross-fading its animator between its Idle and Walk loops by
// its speed (the walk played in step with it), runs the follow rig every frame
// from the character and the look area's drag, and gives the showcase's
// buttons their operations (shake, kick, roll the ball, home).
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/player/CameraHandler.h"
#include "game/player/CameraTouchRotator.h"
#include "game/player/Gait.h"

namespace encore {

class ShowcaseDriver : public engine::Component {
  public:
    /// The scene the home button goes back to.
    static constexpr const char* kHomeScene = "MainMenu";
    /// The walker's controller states for standing and walking.
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kWalkState = "Walk";

    engine::Ref<CameraHandler> rig;
    /// The walking character's body; the rig's target should be its node.
    engine::Ref<engine::Rigidbody> walker;
    /// The first ones in the loaded scenes when the scene leaves them empty.
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<CameraTouchRotator> lookInput;
    float walkSpeed = 2.5f;
    /// Largest change of the walker's velocity in one physics step.
    float maxVelocityChange = 10.0f;
    /// How quickly the walker turns to face where it walks, per second.
    float turnRate = 8.0f;
    /// Ground speeds (m/s) at which the walker starts and stops its walk loop.
    float walkStartSpeed = 0.6f;
    float walkStopSpeed = 0.3f;
    /// The ground speed at which the walker's Walk clip plays at speed 1 (its
    /// stride; the cast list gives each character's).
    float walkClipSpeed = 2.5f;
    /// Seconds the idle and walk loops take to blend into each other.
    float gaitFade = 0.2f;
    float shakeDuration = 0.5f;
    float shakeMagnitude = 0.2f;
    float shakeRollFactor = 10.0f;
    float kickDistance = 0.3f;
    float kickPitchAngle = 6.0f;
    engine::Ref<engine::Rigidbody> ball;
    /// Where the ball is put and how fast it rolls away when the ball button is pressed.
    glm::vec3 ballStart{0.0f, 0.5f, 0.0f};
    glm::vec3 ballVelocity{0.0f, 0.0f, -5.0f};

    /// Shakes the main camera with this driver's shake settings.
    void ShakeCamera();
    /// Kicks the main camera with this driver's kick settings.
    void KickCamera();
    /// Puts the ball at its start and rolls it off.
    void RollBall();
    /// Back to the menu at normal speed.
    void GoHome();

    static void Reflect(engine::TypeInfo<ShowcaseDriver>& t);

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

  private:
    /// Whether the rig holds still for a focus: no walking, following or turning.
    bool Focusing() const;
    /// Shows the walker's loop for its speed over the ground.
    void AnimateGait();

    Gait gait = Gait::Idle;
    engine::Ref<engine::Animator> walkerAnimator;
};

}  // namespace encore

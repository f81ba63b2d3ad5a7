// Animates the scene's main camera: a shake with a roll jitter that die away
// together, a short kick (push and tilt, out and back), and the field-of-view
// zooms of the follow camera's focus. After every frame without a shake or a
// kick it holds the camera at the local pose it had when this was created.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/player/CameraHandler.h"

namespace engine {
class Material;
}

namespace encore {

class CameraEffects : public engine::Component {
  public:
    /// The kick's stages, in seconds.
    static constexpr float kKickOutTime = 0.05f;
    static constexpr float kKickReturnPositionTime = 0.2f;
    static constexpr float kKickReturnRotationTime = 0.15f;
    /// The material property the fade routine drives from 0 to 1.
    static constexpr const char* kFadeProperty = "_Fade";

    /// The most recently created camera effects while it lives.
    static CameraEffects* Instance() { return instance.Get(); }

    /// Shakes the camera for `duration` seconds, replacing a shake in progress.
    /// A duration of 0 or less starts nothing.
    void Shake(float duration, float magnitude, float rollFactor);
    /// Pushes the camera `distance` along its local z and tilts the view up by
    /// `pitchAngle` degrees, then brings both back.
    void Kick(float distance, float pitchAngle);
    /// Narrows the field of view to `targetFieldOfView`, `step` seconds per degree
    /// of unscaled time. Stops a zoom of this component that is still running.
    void ZoomIn(float step, float targetFieldOfView);
    /// Widens the field of view back to its value at creation, then clears the
    /// follow camera's focus. Stops a zoom of this component that is still running.
    void ZoomOut(float step);

    /// Takes `material`'s fade property from 0 to 1 over `duration` seconds of
    /// scaled time. Start it on this component: StartCoroutine(MaterialFadeRoutine(...)).
    engine::Routine MaterialFadeRoutine(float duration, std::shared_ptr<engine::Material> material);

    static void Reflect(engine::TypeInfo<CameraEffects>& t);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    /// What one kick's completions share.
    struct KickState;
    static void ReturnKickPosition(const std::shared_ptr<KickState>& kick);
    static void ReturnKickRotation(const std::shared_ptr<KickState>& kick);
    static void EndKick(const std::shared_ptr<KickState>& kick);

    engine::Routine ZoomInRoutine(std::uint64_t run, float step, float targetFieldOfView);
    engine::Routine ZoomOutRoutine(std::uint64_t run, float step);
    /// False, after a log line, when there is no camera to work on.
    bool HasCamera(const char* operation) const;
    bool ZoomStepIsUsable(const char* operation, float step) const;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<CameraHandler> followCamera;
    float restFieldOfView = 0.0f;
    float shakeTimeLeft = 0.0f;
    float shakeMagnitude = 0.0f;
    float shakeDecayRate = 0.0f;
    float rollAngle = 0.0f;
    float rollFactor = 0.0f;
    bool kickActive = false;
    glm::vec3 restLocalPosition{0.0f};
    /// Numbers the zooms: a zoom whose number is no longer the latest ends at its next step.
    std::uint64_t zoomRun = 0;

    static inline engine::Ref<CameraEffects> instance;
};

}  // namespace encore

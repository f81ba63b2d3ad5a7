// A third-person camera rig in three nodes: the rig (this object) follows a
// target and turns about the vertical axis, a pivot below it tilts, and the
// camera node below the pivot slides along its local z to stay clear of walls.
// It can also focus on a node with a field-of-view zoom. The rig does nothing
// by itself: its driver calls the operations every frame with its own values.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace encore {

class CameraHandler : public engine::Component {
  public:
    /// How far a focus raises the rig, and the zoom it asks of the camera effects.
    static constexpr float kFocusRise = 0.5f;
    static constexpr float kFocusZoomStep = 0.01f;
    static constexpr float kFocusFieldOfView = 25.0f;
    /// Rate at which the camera eases to its clear distance, per second of the caller's delta.
    static constexpr float kCollisionEaseRate = 10.0f;
    /// Directions this short count as none.
    static constexpr float kShortestDirection = 0.00001f;

    engine::Ref<engine::Transform> targetTransform;
    /// The follow's smoothing time is this times the caller's delta.
    float followSpeed = 0.0f;
    /// The camera node: a child of the pivot, behind it on negative local z.
    engine::Ref<engine::Transform> camTransform;
    /// The pivot node: a child of the rig.
    engine::Ref<engine::Transform> camPivotTransform;
    /// The layers whose colliders push the camera in (despite the name, the ones the cast hits).
    engine::LayerMask ignoreMask;
    float yawRotationSpeed = 0.0f;
    float pitchRotationSpeed = 0.0f;
    float minPitchAngle = 0.0f;
    float maxPitchAngle = 0.0f;
    float castingSphere = 0.02f;
    float camCollisionOffset = 0.02f;
    float camMinCollisionOffset = 0.02f;
    /// True from FocusOn until ReleaseFocus or the end of the zoom back out; for the driver.
    bool isFocusing = false;

    /// The most recently created rig while it lives; no check for a second one.
    static inline engine::Ref<CameraHandler> singleton;

    /// One smoothing step of the rig towards the target's world position.
    void FollowTarget(float delta);
    /// Adds the look input to the yaw and pitch and turns the rig and the pivot.
    void HandleRotation(float delta, float yawInput, float pitchInput);
    /// One step of the camera's local z towards a distance clear of obstacles.
    void HandleCameraCollision(float delta);
    /// Turns the rig to face `target`, raises it and zooms the camera in.
    void FocusOn(engine::Ref<engine::Transform> target);
    /// Lowers the rig again and zooms the camera back out.
    void ReleaseFocus();

    static void Reflect(engine::TypeInfo<CameraHandler>& t);

  protected:
    void Awake() override;

  private:
    /// The named reference is missing: one log line the first time `warned` is unset.
    void LogMissing(const char* operation, const char* what, bool* warned) const;

    glm::vec3 followVelocity{0.0f};
    engine::Ref<engine::Transform> rigTransform;
    glm::vec3 camLocalPosition{0.0f};
    float camDefaultZ = 0.0f;
    float yawAngle = 0.0f;
    float pitchAngle = 0.0f;
    // The per-frame steps say once that they cannot run, not every frame.
    bool followWarned = false;
    bool rotationWarned = false;
    bool collisionWarned = false;
};

}  // namespace encore

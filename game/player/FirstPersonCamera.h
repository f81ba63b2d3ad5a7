// The first-person view's rules, apart from the body that walks it: the look
// deltas turn the body for yaw and tilt the camera for pitch, the zoom key
// eases the field of view in and out, and the head bob swings the camera's
// joint while the body walks. FirstPersonController calls them in its frame.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace encore {

/// A ← A + (B − A) × clamp(rate × time, 0, 1): the game's easing towards a target.
float EaseTowards(float value, float target, float rate, float time);

// Look

struct LookTuning {
    float sensitivity = 2.0f;  ///< degrees per unit of look delta
    bool invert = false;       ///< a drag upwards tilts the view down
    float maxAngle = 50.0f;    ///< the pitch stops at ± this
};

struct LookAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

/// The yaw and pitch after one frame's look delta. The yaw is built on the
/// body's own, so a turn given by anything else is kept; by default a drag
/// upwards (a positive vertical delta) lowers the pitch, which looks up.
LookAngles TurnView(float bodyYaw, float pitch, glm::vec2 delta, const LookTuning& tuning);

/// The body upright at `angles.yaw` (tilt and roll dropped) and the camera at `angles.pitch`.
void AimView(engine::Transform& body, engine::Camera* camera, const LookAngles& angles);

// Zoom

/// What the zoom key did this frame.
struct KeyEdges {
    bool down = false;
    bool up = false;
};

/// Whether the view is zoomed after this frame's zoom key. A sprint ignores a
/// press; under a panel only a held zoom's release counts, so the view is not
/// left zoomed.
bool NextZoomed(bool zoomed, KeyEdges key, bool holdToZoom, bool sprinting, bool blocked);

/// The field of view the zoom eases to this frame: the zoomed one, or the
/// plain one unless a sprint has the view (then none).
std::optional<float> ZoomTarget(bool zoomed, bool sprinting, float fov, float zoomFOV);

/// Eases the camera's field of view towards `target` over one frame.
void EaseFieldOfView(engine::Camera* camera, float target, float rate, float frameTime);

// Head bob

struct BobTuning {
    float speed = 10.0f;                   ///< radians of phase a second at a walk
    glm::vec3 amount{0.15f, 0.05f, 0.0f};  ///< the joint's swing on each local axis
    float sprintSpeed = 7.0f;              ///< added to the speed while sprinting
    float crouchFactor = 0.5f;             ///< the speed's multiple while crouched
};

/// How fast the bob's phase runs for the gait: faster sprinting, slower crouched.
float BobRate(bool sprinting, bool crouched, const BobTuning& tuning);

/// The joint swung from its rest position by the sine of the phase, every axis in step.
void BobJoint(engine::Transform* joint, glm::vec3 rest, float phase, const BobTuning& tuning);

/// The joint eased back towards its rest position over one frame, each axis on its own.
void SettleJoint(engine::Transform* joint, glm::vec3 rest, float rate, float frameTime);

}  // namespace encore

// Questions asked of the physics world: ray and sphere casts. Each sees every
// Transform as it is at the moment of the call. Objects on the "Ignore
// Raycast" layer are never hit.
#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as assets/project.json says (physics.queriesHitTriggers)
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  ///< the collider's own object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  ///< from the origin (a sphere cast: how far the sphere went)
    Rigidbody* rigidbody = nullptr;
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The closest collider on a layer of `layerMask` along the ray, if any
    /// within `maxDistance`.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity);
    /// The first collider a sphere of `radius` touches when it moves along
    /// `direction` from `origin`.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine

// Small maths helpers the game's motion code shares.
#pragma once

#include <limits>

#include <glm/vec3.hpp>

namespace engine {

/// Moves `current` towards `target` like a critically damped spring that
/// reaches it in about `smoothTime` seconds; `velocity` carries between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime,
                     float maxSpeed = std::numeric_limits<float>::infinity());

/// A + (B - A) * clamp(t, 0, 1).
float Lerp(float a, float b, float t);

}  // namespace engine

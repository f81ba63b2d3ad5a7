/*
 * Eases a float or vector towards a target step by step, with the caller keeping the velocity
 * between calls, and blends two floats. Both SmoothDamp overloads use the same spring formula but
 * limit the distance and detect overshoot differently.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// From 0 towards 10 at rest, with smoothTime 1 and deltaTime 0.5, omega is 2, decay about 0.368,
// and the step returns about 2.63 with velocity about 7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A cheap, stable approximation of exp(-x).
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed; target then moves to match, so originalTarget is kept for
    // the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
    }
    return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Scales the whole vector, so the limit shortens the gap without turning it.
    if (len > maxChange && len > 0.0f) change *= maxChange / len;
    glm::vec3 clampedTarget = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = clampedTarget + (change + temp) * decay;
    // A positive dot product means result lies beyond target as seen from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine

#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SceneQuery.h"

namespace engine {

Camera* Camera::main() {
    using render_detail::FindFirstEnabled;
    if (Camera* tagged = FindFirstEnabled<Camera>(
            [](const GameObject& o) { return o.CompareTag("MainCamera"); }))
        return tagged;
    return FindFirstEnabled<Camera>();
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale on the camera's object must not squash the view: position and
    // rotation only.
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

float Camera::VerticalFieldOfView(float aspect) const {
    float fov = fieldOfView;
    if (minHorizontalFieldOfView > 0.0f && aspect > 0.0f) {
        float across = glm::radians(glm::clamp(minHorizontalFieldOfView, 1.0f, 179.0f));
        fov = std::max(fov, glm::degrees(2.0f * std::atan(std::tan(across * 0.5f) / aspect)));
    }
    return glm::clamp(fov, 1.0f, 179.0f);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = VerticalFieldOfView(aspect);
    float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane,
                                 farPlane);
}

void Camera::Reflect(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace engine

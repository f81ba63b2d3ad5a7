#include "engine/render/Camera.h"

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

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane,
                                 farPlane);
}

void Camera::Reflect(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace engine

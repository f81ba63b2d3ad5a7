#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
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

namespace {

/// The angle, in degrees, whose half has its tangent scaled by `factor`.
float ScaledAngle(float degrees, float factor) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(degrees) * 0.5f) * factor));
}

}  // namespace

float Camera::VerticalFieldOfView(float aspect) const {
    float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    // Upright, the view keeps the width it has on the reference screen.
    if (portraitReferenceAspect > 0.0f && aspect > 0.0f && aspect < 1.0f)
        fov = ScaledAngle(fov, portraitReferenceAspect / aspect);
    if (minHorizontalFieldOfView > 0.0f && aspect > 0.0f)
        fov = std::max(
            fov, ScaledAngle(glm::clamp(minHorizontalFieldOfView, 1.0f, 179.0f), 1.0f / aspect));
    return glm::clamp(fov, 1.0f, 179.0f);
}

float Camera::HorizontalFieldOfView(float aspect) const {
    return ScaledAngle(VerticalFieldOfView(aspect), aspect > 0.0f ? aspect : 1.0f);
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
        .Field("portraitReferenceAspect", &Camera::portraitReferenceAspect)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        // What the screen shows across now, for a check of the view's width.
        .ReadOnly("horizontalFieldOfView", [](const Camera& c) {
            // With no game running, the engine's default 1920x1080 screen.
            if (!World::HasCurrent()) return c.HorizontalFieldOfView(16.0f / 9.0f);
            const ApplicationState& app = World::Current().app;
            const float aspect = app.screenHeight > 0 ? static_cast<float>(app.screenWidth) /
                                                            static_cast<float>(app.screenHeight)
                                                      : 1.0f;
            return c.HorizontalFieldOfView(aspect);
        });
}

}  // namespace engine

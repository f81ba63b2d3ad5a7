// A camera: the view the 3D pass draws from. The main camera is the first
// enabled camera on an object tagged "MainCamera".
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Light.h"  // code that reaches the light through the camera keeps working

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    /// Above 0: on a screen narrower than that would show (a phone held
    /// upright), the vertical angle widens so the view is still this many
    /// degrees across, and what is framed stays in view.
    float minHorizontalFieldOfView = 0.0f;
    /// Above 0, a width over height (16/9): on a screen taller than wide (a
    /// phone held upright) the view is as wide as the field of view shows on a
    /// screen of this shape, and the vertical angle widens to match. Every
    /// field of view widens alike, so a zoom keeps its ratio.
    float portraitReferenceAspect = 0.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;

    /// The main camera of the loaded scenes, or nullptr.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// The vertical angle drawn at this aspect (width over height), in degrees.
    float VerticalFieldOfView(float aspect) const;
    /// The horizontal angle drawn at this aspect, in degrees.
    float HorizontalFieldOfView(float aspect) const;

    static void Reflect(TypeInfo<Camera>& t);
};

}  // namespace engine

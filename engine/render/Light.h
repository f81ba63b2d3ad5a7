// The scene's light and sky: one directional light, the ambient colour and the
// colour drawn behind everything.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// The scene's light and sky: one directional light (the object's forward is
/// the direction light travels), ambient colour and the sky colour behind everything.
class Light : public Component {
  public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
    glm::vec4 skyColor{0.45f, 0.62f, 0.85f, 1.0f};

    /// The first enabled light of the loaded scenes, or nullptr.
    static Light* main();

    static void Reflect(TypeInfo<Light>& t);
};

}  // namespace engine

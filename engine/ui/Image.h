// A picture on a canvas: its sprite tinted by its colour, drawn in its
// RectTransform's rectangle; without a sprite, a plain rectangle of the
// colour. A raycast target catches the touches that land on it.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Texture;

class Image : public Component {
  public:
    std::shared_ptr<Texture> sprite;  ///< "textures/ui/interact.png"
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    static void Reflect(TypeInfo<Image>& t);
};

}  // namespace engine

// Text on a canvas, drawn in its RectTransform's rectangle in the canvas's
// order with the pictures: a size in reference pixels (so it scales with the
// canvas as pictures do, and with the player's text size), a colour, an
// alignment, rich-text tags (RichText.h) and an optional outline and drop shadow.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Gui.h"
#include "engine/ui/RichText.h"

namespace engine {

class Label : public Component {
  public:
    std::string text;
    float fontSize = 32.0f;  ///< reference pixels, times ApplicationState::textScale
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// False: tags show as written.
    bool richText = true;
    /// Drawn around every glyph when its alpha is above 0.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 2.0f;  ///< reference pixels
    /// Drawn under the text, moved by shadowDistance, when its alpha is above 0.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowDistance{2.0f, -2.0f};  ///< reference pixels, y up

    void SetText(const std::string& value) { text = value; }
    /// The text as it shows, tags taken out.
    std::string plainText() const;
    /// The styled runs to draw, from the label's own style.
    std::vector<TextRun> Runs() const;

    static void Reflect(TypeInfo<Label>& t);
};

}  // namespace engine

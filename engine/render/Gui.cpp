/*
 * Collects what is drawn through Gui into two process-wide lists, labels and boxes, which stay
 * readable until BeginPass empties both for the next pass. Each box also stores how many labels
 * were given before it, and from that count a reader can merge the two lists back into call order.
 */
#include "engine/render/Gui.h"

#include "engine/model/Texture.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

std::vector<GuiLabel>& PassLabels() {
    static std::vector<GuiLabel> labels;
    return labels;
}

std::vector<GuiBox>& PassBoxes() {
    static std::vector<GuiBox> boxes;
    return boxes;
}

}  // namespace

void Gui::Label(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    PassLabels().push_back({rect, text, style});
}

const std::vector<GuiLabel>& Gui::Labels() {
    return PassLabels();
}

void Gui::DrawRect(const GuiRect& rect, const glm::vec4& color) {
    // After two labels the box stores 2, so it belongs above labels 0 and 1 and below label 2.
    PassBoxes().push_back({rect, color, PassLabels().size(), nullptr});
}

void Gui::DrawTexture(const GuiRect& rect, std::shared_ptr<Texture> texture,
                      const glm::vec4& tint) {
    PassBoxes().push_back({rect, tint, PassLabels().size(), std::move(texture)});
}

const std::vector<GuiBox>& Gui::Boxes() {
    return PassBoxes();
}

void Gui::BeginPass() {
    PassLabels().clear();
    PassBoxes().clear();
}

void GuiStyle::Reflect(TypeInfo<GuiStyle>& t) {
    t.Field("fontSize", &GuiStyle::fontSize)
        .Field("alignment", &GuiStyle::alignment)
        .Field("textColor", &GuiStyle::textColor);
}

void GuiRect::Reflect(TypeInfo<GuiRect>& t) {
    t.Field("x", &GuiRect::x)
        .Field("y", &GuiRect::y)
        .Field("width", &GuiRect::width)
        .Field("height", &GuiRect::height);
}

}  // namespace engine

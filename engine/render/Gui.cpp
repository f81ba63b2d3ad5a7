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

void GUI::Label(const GuiRect& rect, const std::string& text, const GUIStyle& style) {
    PassLabels().push_back({rect, text, style});
}

const std::vector<GuiLabel>& GUI::Labels() {
    return PassLabels();
}

void GUI::DrawRect(const GuiRect& rect, const glm::vec4& color) {
    PassBoxes().push_back({rect, color, PassLabels().size(), nullptr});
}

void GUI::DrawTexture(const GuiRect& rect, std::shared_ptr<Texture> texture,
                      const glm::vec4& tint) {
    PassBoxes().push_back({rect, tint, PassLabels().size(), std::move(texture)});
}

const std::vector<GuiBox>& GUI::Boxes() {
    return PassBoxes();
}

void GUI::BeginPass() {
    PassLabels().clear();
    PassBoxes().clear();
}

void GUIStyle::Reflect(TypeInfo<GUIStyle>& t) {
    t.Field("fontSize", &GUIStyle::fontSize)
        .Field("alignment", &GUIStyle::alignment)
        .Field("textColor", &GUIStyle::textColor);
}

void GuiRect::Reflect(TypeInfo<GuiRect>& t) {
    t.Field("x", &GuiRect::x)
        .Field("y", &GuiRect::y)
        .Field("width", &GuiRect::width)
        .Field("height", &GuiRect::height);
}

}  // namespace engine

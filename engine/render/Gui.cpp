#include "engine/render/Gui.h"

namespace engine {
namespace {

std::vector<GuiLabel>& PassLabels() {
    static std::vector<GuiLabel> labels;
    return labels;
}

}  // namespace

void GUI::Label(const GuiRect& rect, const std::string& text, const GUIStyle& style) {
    PassLabels().push_back({rect, text, style});
}

const std::vector<GuiLabel>& GUI::Labels() {
    return PassLabels();
}

void GUI::BeginPass() {
    PassLabels().clear();
}

}  // namespace engine

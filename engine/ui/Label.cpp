#include "engine/ui/Label.h"

namespace engine {

std::vector<TextRun> Label::Runs() const {
    TextStyle base;
    base.color = color;
    base.size = fontSize;
    if (!richText) {
        if (text.empty()) return {};
        return {{text, base}};
    }
    return ParseRichText(text, base);
}

std::string Label::plainText() const {
    return richText ? StripRichText(text) : text;
}

}  // namespace engine

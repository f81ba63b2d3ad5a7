/*
 * Gives the label's text as styled runs or as a plain string, with `richText` deciding in both
 * whether markup is interpreted or kept as literal characters.
 */
#include "engine/ui/Label.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::vector<TextRun> Label::Runs() const {
    // The label's own colour and size are the style the rich text parser starts from, and the
    // whole style of a plain label.
    TextStyle base;
    base.color = color;
    base.size = fontSize;
    if (!richText) {
        // An empty plain label gives no runs, not one run with empty text.
        if (text.empty()) return {};
        return {{text, base}};
    }
    return ParseRichText(text, base);
}

std::string Label::plainText() const {
    return richText ? StripRichText(text) : text;
}

void Label::Reflect(TypeInfo<Label>& t) {
    t.Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("alignment", &Label::alignment)
        .Field("richText", &Label::richText)
        .Field("outlineColor", &Label::outlineColor)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("shadowColor", &Label::shadowColor)
        .Field("shadowDistance", &Label::shadowDistance)
        .ReadOnly("plainText", [](const Label& l) { return l.plainText(); })
        .Operation("SetText", &Label::SetText);
}

}  // namespace engine

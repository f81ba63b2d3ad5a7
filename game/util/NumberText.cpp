#include "game/util/NumberText.h"

#include "engine/core/FloatText.h"
#include "engine/platform/Locale.h"

namespace encore {

std::string NumberToText(float value, char separator) {
    std::string text = engine::FloatText(value);
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

std::string NumberToText(float value) {
    // Asked each time, so a language changed while the game runs shows at the
    // next number; numbers change only when the player moves a slider.
    return NumberToText(value, engine::PreferredDecimalSeparator());
}

}  // namespace encore

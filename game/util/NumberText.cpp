#include "game/util/NumberText.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/FloatChars.h"

namespace encore {

namespace {

// The environment's locale, read once: building it costs a lookup of the
// system's locale files, and the menus write numbers on every slider change.
const std::locale& PlayerLocale() {
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();  // LANG names a locale the machine lacks
        }
    }();
    return locale;
}

}  // namespace

std::string NumberToText(float value, const std::locale& locale) {
    char digits[32];
    auto [end, error] = engine::ToChars(digits, digits + sizeof digits, value);
    std::string text(digits, error == std::errc() ? end : digits);
    const char separator = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

std::string NumberToText(float value) {
    return NumberToText(value, PlayerLocale());
}

}  // namespace encore

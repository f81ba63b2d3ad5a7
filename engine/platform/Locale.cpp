/*
 * Copies SDL's list of preferred locales into strings the caller owns and picks a decimal
 * separator from the first. The choice goes from the exact language and country to the language
 * alone, then to a point.
 */
#include "engine/platform/Locale.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// Languages whose numbers take a decimal comma (CLDR's common locales).
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi",
};

// Countries that write numbers otherwise than their language mostly does.
struct CountryRule {
    std::string_view language;
    std::string_view country;
    char separator;
};
constexpr CountryRule kCountryRules[] = {
    {"de", "CH", '.'}, {"de", "LI", '.'}, {"it", "CH", '.'}, {"es", "MX", '.'}, {"es", "US", '.'},
    {"es", "PR", '.'}, {"es", "DO", '.'}, {"es", "GT", '.'}, {"es", "HN", '.'}, {"es", "NI", '.'},
    {"es", "PA", '.'}, {"es", "SV", '.'}, {"es", "PE", '.'}, {"en", "ZA", ','},
};

}  // namespace

std::vector<LocaleName> PreferredLocales() {
    std::vector<LocaleName> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the list with an entry whose language is null; a null country becomes an empty
    // string.
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back({l->language, l->country ? l->country : ""});
    // The entries hold their own copies by now, so SDL's block can go.
    SDL_free(locales);
    return out;
}

char DecimalSeparator(const LocaleName& locale) {
    // Country rules must come first: de with CH gives a point here, while de with AT matches no
    // rule and gets the comma of "de" below. Matching is exact, case included.
    for (const CountryRule& rule : kCountryRules)
        if (rule.language == locale.language && rule.country == locale.country)
            return rule.separator;
    const bool comma = std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages),
                                 locale.language) != std::end(kCommaLanguages);
    return comma ? ',' : '.';
}

char PreferredDecimalSeparator() {
    const std::vector<LocaleName> locales = PreferredLocales();
    return locales.empty() ? '.' : DecimalSeparator(locales.front());
}

}  // namespace engine

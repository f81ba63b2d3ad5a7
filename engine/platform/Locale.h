// The player's languages as the platform reports them (SDL_GetPreferredLocales:
// the phone's or browser's language list; LANG and LANGUAGE on Linux), and
// what the game takes from them: the decimal separator numbers are shown with.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct LocaleName {
    std::string language;  ///< "de"
    std::string country;   ///< "CH", or empty

    bool operator==(const LocaleName&) const = default;
};

/// The platform's preferred locales, most preferred first; empty when it names
/// none. SDL's hint SDL_PREFERRED_LOCALES ("de_CH,en") overrides the system.
std::vector<LocaleName> PreferredLocales();

/// The decimal separator written in `locale`: ',' in the languages (and the
/// countries of others) that write a decimal comma, '.' everywhere else.
char DecimalSeparator(const LocaleName& locale);

/// The separator of the most preferred locale; '.' when there is none.
char PreferredDecimalSeparator();

}  // namespace engine

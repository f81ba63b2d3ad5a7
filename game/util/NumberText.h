// Numbers as the menus show them: the platform's default conversion, the
// shortest text that reads back as the same float, with the player's locale's
// decimal separator (7 shows as 7, 3.5 as 3.5 or 3,5).
#pragma once

#include <locale>
#include <string>

namespace encore {

/// `value` written with the decimal separator of the player's locale (the
/// environment's, taken once; "." when that locale is not on the machine).
std::string NumberToText(float value);
/// The same with the separator of `locale`.
std::string NumberToText(float value, const std::locale& locale);

}  // namespace encore

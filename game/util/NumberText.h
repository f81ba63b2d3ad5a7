// Numbers as the menus show them: the shortest text that reads back as the
// same float, with the player's decimal separator (7 shows as 7, 3.5 as 3.5
// or 3,5).
#pragma once

#include <string>

namespace encore {

/// `value` with the decimal separator of the player's preferred locale (the
/// platform's language settings; "." when they name none).
std::string NumberToText(float value);
/// The same with `separator` in place of the dot.
std::string NumberToText(float value, char separator);

}  // namespace encore

// The text form of the numbers and flags in the game's XML files: the same
// whatever the player's locale, so a file reads back on any phone.
#pragma once

#include <string>
#include <string_view>

namespace encore {

/// The shortest text that reads back as the same float, with a dot whatever the locale.
std::string FloatText(float v);
/// A decimal number (a dot, never a comma), spaces around allowed; false for anything else.
bool ParseFloat(std::string_view text, float& out);
/// "true" / "1" or "false" / "0", spaces around allowed; false for anything else.
bool ParseBool(std::string_view text, bool& out);

}  // namespace encore

// Floats as text, the one way the engine and the game read and write them:
// scene and save files, rich-text sizes, automation words, numbers on screen.
// The text is the "C" form whatever the locale ("0.7", "1e-05", "-inf"), the
// same on every standard library, including those without floating-point
// std::to_chars/from_chars.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace engine {

/// The shortest text that reads back as the same number, in std::to_chars's
/// form: fixed or scientific, whichever is shorter, fixed on a tie
/// (0.7f -> "0.7", 1e10f -> "1e+10", 123456792.f -> "123456792").
std::string FloatText(float value);
std::string FloatText(double value);

/// What std::from_chars returns: where the number ended, and errc() or why not.
struct FloatChars {
    const char* end;
    std::errc ec;
};

/// std::from_chars for floats, to the letter: the longest number at `first`
/// (no space, no leading '+', "inf" and "nan" allowed); invalid_argument when
/// there is none, result_out_of_range past the type's range. `out` changes
/// only on success.
FloatChars FloatFromChars(const char* first, const char* last, float& out);
FloatChars FloatFromChars(const char* first, const char* last, double& out);

/// Reads the whole of `text` as a number; false, leaving `out` as it was, when
/// the text is empty, holds anything else or is out of the type's range.
[[nodiscard]] bool ParseFloat(std::string_view text, float& out);
[[nodiscard]] bool ParseFloat(std::string_view text, double& out);

}  // namespace engine

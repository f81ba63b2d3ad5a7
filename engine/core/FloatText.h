// Floats as text, the one way the engine and the game read and write them:
// scene and save files, rich-text sizes, automation words, numbers on screen.
// The text is the "C" form whatever the locale ("0.7", "1e-05", "-inf"), the
// same on every standard library, including those without floating-point
// std::to_chars/from_chars.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as the same float, in std::to_chars's
/// form: fixed or scientific, whichever is shorter, fixed on a tie
/// (0.7f -> "0.7", 1e10f -> "1e+10", 123456792.f -> "123456792").
std::string FloatText(float value);

/// Reads the whole of `text` as a number in std::from_chars's form (no space,
/// no leading '+', "inf" and "nan" allowed). False, leaving `out` as it was,
/// when the text is empty, holds anything else or is out of the type's range.
[[nodiscard]] bool ParseFloat(std::string_view text, float& out);
[[nodiscard]] bool ParseFloat(std::string_view text, double& out);

}  // namespace engine

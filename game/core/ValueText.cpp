/*
 * Converts floats and flags to and from text, trimming whitespace before parsing and leaving the
 * number format to the engine.
 */
#include "game/core/ValueText.h"

#include <cctype>

#include "engine/core/FloatText.h"

namespace encore {
namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FloatText(float v) {
    return engine::FloatText(v);
}

bool ParseFloat(std::string_view text, float& out) {
    return engine::ParseFloat(Trimmed(text), out);
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trimmed(text);
    // Matching is case-sensitive, so "True" fails and leaves out untouched.
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

}  // namespace encore

#include "game/core/ValueText.h"

#include <cctype>
#include <charconv>

#include "engine/core/FloatChars.h"

namespace encore {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

bool ParseFloat(std::string_view text, float& out) {
    text = Trimmed(text);
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trimmed(text);
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

}  // namespace encore

#include "engine/core/FloatText.h"

#include <cmath>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine {
namespace {

// The shortest round-trip digits of `value` (no leading or trailing zeros)
// and the power of ten of the first one: 0.0125 gives "125" and -2.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
Decimal ShortestDigits(T magnitude) {
    // fmt finds the shortest digits (Dragonbox); its layout differs from
    // to_chars's, so only the digits and their place are taken from it.
    const std::string text = fmt::format("{}", magnitude);
    Decimal d;
    int point = -1;  // digits seen before the decimal point
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = static_cast<int>(d.digits.size());
            continue;
        }
        d.digits += text[i];
    }
    if (point < 0) point = static_cast<int>(d.digits.size());
    int exponent = i < text.size() ? std::stoi(text.substr(i + 1)) : 0;
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return {"0", 0};
    d.digits.erase(0, lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = exponent + point - 1 - static_cast<int>(lead);
    return d;
}

std::string Scientific(const Decimal& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    return out + fmt::format("e{}{:02}", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
}

template <class T>
std::string Fixed(const Decimal& d, T magnitude) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent >= count - 1) {
        // A whole number: of the texts this long, to_chars takes the one
        // nearest the value, which is the value itself (123456792, not
        // 123456790). Fixed only wins below 1e14 for a float and 1e22 for a
        // double; past that the length is all that counts.
        if (d.exponent < 23) return fmt::format("{:.0f}", static_cast<double>(magnitude));
        return d.digits + std::string(static_cast<size_t>(d.exponent - count + 1), '0');
    }
    return d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent) + 1);
}

template <class T>
FloatChars FromChars(const char* first, const char* last, T& out) {
    T value = 0;
    auto [end, ec] = fast_float::from_chars(first, last, value);
    if (ec != std::errc()) return {end, ec};
    // fast_float rounds an overflow to infinity and an underflow to zero where
    // std::from_chars says the text is out of range: tell them apart by the text.
    std::string_view number(first, static_cast<size_t>(end - first));
    if (!number.empty() && number.front() == '-') number.remove_prefix(1);
    const bool spelledInfinity = !number.empty() && (number[0] == 'i' || number[0] == 'I');
    if (std::isinf(value) && !spelledInfinity) return {end, std::errc::result_out_of_range};
    if (value == 0) {
        std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
        if (mantissa.find_first_of("123456789") != std::string_view::npos)
            return {end, std::errc::result_out_of_range};
    }
    out = value;
    return {end, std::errc()};
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* last = text.data() + text.size();
    T value = 0;
    auto [end, ec] = FromChars(text.data(), last, value);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

template <class T>
std::string Text(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    const T magnitude = std::fabs(value);
    if (std::isinf(magnitude)) return sign + "inf";
    if (magnitude == 0) return sign + "0";
    const Decimal d = ShortestDigits(magnitude);
    std::string fixed = Fixed(d, magnitude);
    std::string scientific = Scientific(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace

std::string FloatText(float value) {
    return Text(value);
}

std::string FloatText(double value) {
    return Text(value);
}

FloatChars FloatFromChars(const char* first, const char* last, float& out) {
    return FromChars(first, last, out);
}

FloatChars FloatFromChars(const char* first, const char* last, double& out) {
    return FromChars(first, last, out);
}

bool ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out);
}

bool ParseFloat(std::string_view text, double& out) {
    return ParseWhole(text, out);
}

}  // namespace engine

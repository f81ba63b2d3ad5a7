// Reading the words of an automation line, for the commands that
// RegisterAutomationCommands adds to a script's command table. A bad word
// throws script_words::Error (a std::runtime_error), which the script runner
// prints as {"error": ...}. Every number is checked against its range here,
// before anything converts it.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FloatText.h"

namespace engine::script_words {

/// A line that cannot run. `message` is the whole text: what() would end it at
/// the first NUL byte a script word brought in.
struct Error : std::runtime_error {
    explicit Error(const std::string& text) : std::runtime_error(text), message(text) {}
    std::string message;
};

/// Script text as an error quotes it: at most `most` bytes, then "...".
inline std::string Shown(std::string_view text, size_t most = 200) {
    if (text.size() <= most) return std::string(text);
    return std::string(text.substr(0, most)) + "...";
}

/// Takes the next word; a word in double quotes is read as a JSON string.
inline std::string Next(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    if (rest.empty()) return {};
    if (rest.front() == '"') {
        size_t i = 1;
        while (i < rest.size() && rest[i] != '"')
            i += rest[i] == '\\' ? 2 : 1;
        if (i >= rest.size()) throw Error("unterminated quoted word");
        std::string word;
        try {
            word = nlohmann::json::parse(rest.substr(0, i + 1)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            throw Error("bad quoted word " + Shown(rest.substr(0, i + 1)));
        }
        rest.remove_prefix(i + 1);
        return word;
    }
    size_t end = rest.find_first_of(" \t\r");
    std::string word(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return word;
}

inline std::string Required(std::string_view& rest, const std::string& what) {
    std::string word = Next(rest);
    if (word.empty()) throw Error("missing " + what);
    return word;
}

/// Numbers a script means are pixels, axes, seconds and field values: far
/// inside this, and inside a float's range, so every command may narrow them.
inline constexpr double kLargestNumber = 1e9;

/// A range end as people write it: 10000000, 0.5, 1e+09.
inline std::string Written(double v) {
    if (v == std::trunc(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return FloatText(v);
}

/// A number from `lo` to `hi` (both included); nan and infinities are refused.
inline double Number(std::string_view& rest, const std::string& what, double lo = -kLargestNumber,
                     double hi = kLargestNumber) {
    std::string word = Required(rest, what);
    double v = 0;
    auto [p, ec] = FloatFromChars(word.data(), word.data() + word.size(), v);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(v)) ||
        (ec == std::errc() && p == word.data() + word.size() && (v < lo || v > hi)))
        throw Error(what + " must be from " + Written(lo) + " to " + Written(hi) + ", not '" +
                    Shown(word) + "'");
    if (ec != std::errc() || p != word.data() + word.size())
        throw Error(what + " must be a number, not '" + Shown(word) + "'");
    return v;
}

/// A whole number from `lo` to `hi` (both included).
inline long long WholeNumber(std::string_view& rest, const std::string& what, long long lo,
                             long long hi) {
    std::string_view before = rest;
    double v = Number(rest, what, static_cast<double>(lo), static_cast<double>(hi));
    if (v != std::trunc(v)) {
        std::string word = Next(before);
        throw Error(what + " must be a whole number, not '" + Shown(word) + "'");
    }
    return static_cast<long long>(v);
}

inline int WholeNumber(std::string_view& rest, const std::string& what) {
    return static_cast<int>(
        WholeNumber(rest, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline void NoMore(std::string_view rest) {
    std::string extra = Next(rest);
    if (!extra.empty()) throw Error("unexpected '" + Shown(extra) + "'");
}

}  // namespace engine::script_words

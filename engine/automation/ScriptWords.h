// Reading the words of an automation line, for the commands that
// RegisterAutomationCommands adds to Engine::automationCommands. A bad word
// throws std::runtime_error, which the script runner prints as {"error": ...}.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"

namespace engine::script_words {

/// Takes the next word; a word in double quotes is read as a JSON string.
inline std::string Next(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    if (rest.empty()) return {};
    if (rest.front() == '"') {
        size_t i = 1;
        while (i < rest.size() && rest[i] != '"')
            i += rest[i] == '\\' ? 2 : 1;
        if (i >= rest.size()) throw std::runtime_error("unterminated quoted word");
        std::string word;
        try {
            word = nlohmann::json::parse(rest.substr(0, i + 1)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            throw std::runtime_error("bad quoted word");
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
    if (word.empty()) throw std::runtime_error("missing " + what);
    return word;
}

inline double Number(std::string_view& rest, const std::string& what) {
    std::string word = Required(rest, what);
    double v = 0;
    auto [p, ec] = engine::FromChars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size())
        throw std::runtime_error(what + " must be a number, not '" + word + "'");
    return v;
}

inline int WholeNumber(std::string_view& rest, const std::string& what) {
    double v = Number(rest, what);
    if (v != static_cast<double>(static_cast<int>(v)))
        throw std::runtime_error(what + " must be a whole number");
    return static_cast<int>(v);
}

inline void NoMore(std::string_view rest) {
    std::string extra = Next(rest);
    if (!extra.empty()) throw std::runtime_error("unexpected '" + extra + "'");
}

}  // namespace engine::script_words

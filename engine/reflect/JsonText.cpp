/*
 * Parses JSON text in two passes: a flat scan that limits nesting, then the real parse, with
 * library exceptions turned into one-line messages.
 */
#include "engine/reflect/JsonText.h"

namespace engine {

// Stops at the first bracket past the limit, so the result is at most limit + 1 (for a limit of
// zero or more). For [{"a":"]"}] it returns 2, as the quoted bracket is skipped.
int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string ParseJsonText(std::string_view text, nlohmann::json& out) {
    if (JsonNestingDepth(text) > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    // what() is "[json.exception.parse_error.101] parse error at ...: <why>",
    // or "[json.exception.out_of_range.406] number overflow parsing '1e400'".
    auto why = [](const nlohmann::json::exception& e) {
        std::string said = e.what();
        // The second form has no ": ", so the cut falls after "] " and leaves "number overflow
        // parsing '1e400'". Both separators are two characters long, hence the + 2.
        size_t start = said.find(": ");
        start = start == std::string::npos ? said.find("] ") : start;
        said = start == std::string::npos ? said : said.substr(start + 2);
        return said.size() > 200 ? said.substr(0, 200) + "..." : said;
    };
    try {
        // A throw here happens before the assignment, so out keeps its old value.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return "bad JSON at byte " + std::to_string(e.byte) + ": " + why(e);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double, say.
        return "bad JSON: " + why(e);
    }
    return {};
}

}  // namespace engine

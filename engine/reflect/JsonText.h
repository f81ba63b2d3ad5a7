// Reading JSON text from files and automation lines. Values nested deeper
// than kMaxJsonDepth are refused before anything walks them: copying, dumping
// and comparing a value recurse once per level, so a hostile file could
// otherwise run the stack out.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Arrays and objects inside one another, at most: scene and prefab files use
/// about six levels.
inline constexpr int kMaxJsonDepth = 64;

/// How deeply the arrays and objects of `text` nest, counted without
/// recursion (brackets inside strings do not count); stops counting past `limit`.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

/// Parses `text` into `out`; returns "" or one line saying what is wrong
/// ("bad JSON at byte 12: ...", "nested deeper than 64 levels").
std::string ParseJsonText(std::string_view text, nlohmann::json& out);

}  // namespace engine

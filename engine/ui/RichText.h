// Rich-text tags in a label's text, read into runs of one style each:
// <b>bold</b>, <i>italic</i>, <color=#RRGGBB[AA]> or <color=name>, and
// <size=N> (reference pixels, or N% of the size around it). Tags nest and
// close in any order; a tag left open runs to the end; anything else that
// looks like a tag (an unknown name, a bad value, a close with nothing open)
// stays in the text as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/TextRun.h"

namespace engine {

/// The runs of `text`, starting from `base`; neighbouring runs differ in style
/// and none is empty.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

/// The text with the tags taken out, as it shows.
std::string StripRichText(std::string_view text);

/// A colour as the color tag writes it: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a
/// name ("red", "orange"); nothing when it is none of those.
std::optional<glm::vec4> ParseTagColor(std::string_view value);

}  // namespace engine

// A run of text in one style, as the text renderer lays it out: the UI's rich
// text (ui/RichText.h) reads a label's tags into these.
#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace engine {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    glm::vec4 color{1.0f};
    float size = 32.0f;  ///< reference pixels

    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;  ///< UTF-8, line breaks included
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

}  // namespace engine

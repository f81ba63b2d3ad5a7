// A pugixml document as text, and the reading side of the game's small XML
// files (a root element of a known name, number and flag children). Written
// through pugixml's own writer interface, so no standard-library type crosses
// into pugixml, which may be built on another standard library than the game
// (Debian's, on libstdc++, under a libc++ build).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "game/core/ValueText.h"

namespace encore {

inline std::string XmlText(const pugi::xml_document& doc, unsigned int flags) {
    struct Collect : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } out;
    doc.save(out, "  ", flags, pugi::encoding_utf8);
    return std::move(out.text);
}

/// Parses `text` into `doc` and finds its root element, which must be named
/// `rootName`; returns "" or why not (with an empty `root`).
[[nodiscard]] inline std::string XmlRoot(pugi::xml_document& doc, std::string_view text,
                                         const char* rootName, pugi::xml_node& root) {
    root = {};
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        return std::string("not XML (") + parsed.description() + " at byte " +
               std::to_string(parsed.offset) + ")";
    pugi::xml_node element = doc.document_element();
    if (std::string_view(element.name()) != rootName)
        return std::string("no ") + rootName + " element";
    root = element;
    return {};
}

/// Reads child `name` of `parent` into `out` when it is there (an absent
/// child keeps `out`); returns "" or, when it is not a number, why.
[[nodiscard]] inline std::string ReadXmlFloat(pugi::xml_node parent, const char* name, float& out) {
    pugi::xml_node node = parent.child(name);
    if (!node || ParseFloat(node.child_value(), out)) return {};
    return std::string(name) + " '" + node.child_value() + "' is not a number";
}

/// The same for a flag: "true" or "false".
[[nodiscard]] inline std::string ReadXmlBool(pugi::xml_node parent, const char* name, bool& out) {
    pugi::xml_node node = parent.child(name);
    if (!node || ParseBool(node.child_value(), out)) return {};
    return std::string(name) + " '" + node.child_value() + "' is not true or false";
}

}  // namespace encore

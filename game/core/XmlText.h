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

/// Parses `text` into `doc` and returns its root element when it is named
/// `rootName`; otherwise an empty node, and `error` says why.
inline pugi::xml_node XmlRoot(pugi::xml_document& doc, std::string_view text, const char* rootName,
                              std::string& error) {
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != rootName) {
        error = std::string("no ") + rootName + " element";
        return {};
    }
    return root;
}

/// Reads child `name` of `parent` into `out` when it is there (an absent
/// child keeps `out`); false, with `error`, when it is not a number.
inline bool ReadXmlFloat(pugi::xml_node parent, const char* name, float& out, std::string& error) {
    pugi::xml_node node = parent.child(name);
    if (!node || ParseFloat(node.child_value(), out)) return true;
    error = std::string(name) + " '" + node.child_value() + "' is not a number";
    return false;
}

/// The same for a flag: "true" or "false".
inline bool ReadXmlBool(pugi::xml_node parent, const char* name, bool& out, std::string& error) {
    pugi::xml_node node = parent.child(name);
    if (!node || ParseBool(node.child_value(), out)) return true;
    error = std::string(name) + " '" + node.child_value() + "' is not true or false";
    return false;
}

}  // namespace encore

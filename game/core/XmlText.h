// A pugixml document as text. Written through pugixml's own writer interface,
// so no standard-library type crosses into pugixml, which may be built on
// another standard library than the game (Debian's, on libstdc++, under a
// libc++ build).
#pragma once

#include <string>
#include <utility>

#include <pugixml.hpp>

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

}  // namespace encore

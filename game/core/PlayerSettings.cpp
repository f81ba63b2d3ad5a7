#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "engine/reflect/TypeRegistry.h"
#include "game/core/ValueText.h"
#include "game/core/XmlText.h"

namespace encore {

std::string FixLookSensitivity(float& sensitivity) {
    const float was = sensitivity;
    if (!std::isfinite(sensitivity))
        sensitivity = PlayerSettings{}.lookSensitivity;
    else
        sensitivity = std::clamp(sensitivity, PlayerSettings::kMinLookSensitivity,
                                 PlayerSettings::kMaxLookSensitivity);
    if (sensitivity == was) return {};
    const std::string what = std::isfinite(was)
                                 ? "is outside " + FloatText(PlayerSettings::kMinLookSensitivity) +
                                       " to " + FloatText(PlayerSettings::kMaxLookSensitivity)
                                 : "is not a finite number";
    return "lookSensitivity " + FloatText(was) + " " + what + ", using " + FloatText(sensitivity);
}

void PlayerSettings::Reflect(engine::TypeInfo<PlayerSettings>& t) {
    t.Field("lookSensitivity", &PlayerSettings::lookSensitivity)
        .Field("invertLook", &PlayerSettings::invertLook)
        .Field("captions", &PlayerSettings::captions);
}

std::string WritePlayerSettingsXml(const PlayerSettings& settings) {
    float sensitivity = settings.lookSensitivity;
    FixLookSensitivity(sensitivity);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("Settings");
    root.append_child("lookSensitivity").text().set(FloatText(sensitivity).c_str());
    root.append_child("invertLook").text().set(settings.invertLook ? "true" : "false");
    root.append_child("captions").text().set(settings.captions ? "true" : "false");
    return XmlText(doc, pugi::format_indent);
}

std::optional<PlayerSettings> ReadPlayerSettingsXml(std::string_view text, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Settings") {
        error = "no Settings element";
        return std::nullopt;
    }
    PlayerSettings settings;
    if (pugi::xml_node look = root.child("lookSensitivity")) {
        if (!ParseFloat(look.child_value(), settings.lookSensitivity)) {
            error = std::string("lookSensitivity '") + look.child_value() + "' is not a number";
            return std::nullopt;
        }
    }
    // The flags, by name, as a table: each is read the same way.
    const struct {
        const char* name;
        bool PlayerSettings::*field;
    } flags[] = {{"invertLook", &PlayerSettings::invertLook},
                 {"captions", &PlayerSettings::captions}};
    for (const auto& flag : flags) {
        pugi::xml_node node = root.child(flag.name);
        if (node && !ParseBool(node.child_value(), settings.*flag.field)) {
            error = std::string(flag.name) + " '" + node.child_value() + "' is not true or false";
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace encore

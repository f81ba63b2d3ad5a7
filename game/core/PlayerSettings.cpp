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
    pugi::xml_node root = XmlRoot(doc, text, "Settings", error);
    PlayerSettings settings;
    if (!root || !ReadXmlFloat(root, "lookSensitivity", settings.lookSensitivity, error) ||
        !ReadXmlBool(root, "invertLook", settings.invertLook, error) ||
        !ReadXmlBool(root, "captions", settings.captions, error))
        return std::nullopt;
    return settings;
}

}  // namespace encore

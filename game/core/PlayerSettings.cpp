/*
 * Brings look sensitivity and text size to offered values and converts the settings to and from
 * XML. The two Fix functions change a float in place and return a phrase only if they changed it.
 * Writing passes copies through them, so a file holds only offered values. Reading checks only
 * that each value parses, so a sensitivity of 5 arrives as 5 until a caller applies
 * FixLookSensitivity.
 */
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
    // This test must come first: clamp would hand a NaN back unchanged, and would turn an infinity
    // into an end of the range, not the default.
    if (!std::isfinite(sensitivity))
        sensitivity = PlayerSettings{}.lookSensitivity;
    else
        sensitivity = std::clamp(sensitivity, PlayerSettings::kMinLookSensitivity,
                                 PlayerSettings::kMaxLookSensitivity);
    // A NaN compares unequal to everything, so a replaced NaN is reported too.
    if (sensitivity == was) return {};
    const std::string what = std::isfinite(was)
                                 ? "is outside " + FloatText(PlayerSettings::kMinLookSensitivity) +
                                       " to " + FloatText(PlayerSettings::kMaxLookSensitivity)
                                 : "is not a finite number";
    return "lookSensitivity " + FloatText(was) + " " + what + ", using " + FloatText(sensitivity);
}

std::string FixTextSize(float& size) {
    const float was = size;
    if (!std::isfinite(size)) {
        size = PlayerSettings{}.textSize;
    } else {
        const auto& steps = PlayerSettings::kTextSizes;
        // The strict comparison keeps the first of two equally near steps, so a tie goes to the
        // smaller: 1.125 becomes 1, and 1.375 becomes 1.25.
        size = *std::min_element(steps.begin(), steps.end(), [was](float a, float b) {
            return std::abs(a - was) < std::abs(b - was);
        });
    }
    if (size == was) return {};
    std::string offered;
    for (float step : PlayerSettings::kTextSizes)
        offered += (offered.empty() ? "" : ", ") + FloatText(step);
    const std::string what =
        std::isfinite(was) ? "is not one of " + offered : "is not a finite number";
    return "textSize " + FloatText(was) + " " + what + ", using " + FloatText(size);
}

float NextTextSize(float size) {
    // Fixing the local copy first guarantees that find hits a step; otherwise at + 1 could pass
    // the end. So 1.3 becomes 1.25 and yields 1.5, while 1.5 wraps to 1.
    FixTextSize(size);
    const auto& steps = PlayerSettings::kTextSizes;
    const auto at = std::find(steps.begin(), steps.end(), size);
    return at + 1 == steps.end() ? steps.front() : *(at + 1);
}

// The XML functions name their elements by hand, so a new setting has to be added there as well as
// here.
void PlayerSettings::Reflect(engine::TypeInfo<PlayerSettings>& t) {
    t.Field("lookSensitivity", &PlayerSettings::lookSensitivity)
        .Field("invertLook", &PlayerSettings::invertLook)
        .Field("captions", &PlayerSettings::captions)
        .Field("textSize", &PlayerSettings::textSize);
}

std::string WritePlayerSettingsXml(const PlayerSettings& settings) {
    float sensitivity = settings.lookSensitivity;
    FixLookSensitivity(sensitivity);
    float textSize = settings.textSize;
    FixTextSize(textSize);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("Settings");
    root.append_child("lookSensitivity").text().set(FloatText(sensitivity).c_str());
    root.append_child("invertLook").text().set(settings.invertLook ? "true" : "false");
    root.append_child("captions").text().set(settings.captions ? "true" : "false");
    root.append_child("textSize").text().set(FloatText(textSize).c_str());
    return XmlText(doc, pugi::format_indent);
}

std::string ReadPlayerSettingsXml(std::string_view text, PlayerSettings& settings) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // Parsing fills a fresh object, so a missing element gets the default, not the caller's
    // current value, and an error halfway leaves the caller's settings whole.
    PlayerSettings read;
    std::string error = XmlRoot(doc, text, "Settings", root);
    if (error.empty()) error = ReadXmlFloat(root, "lookSensitivity", read.lookSensitivity);
    if (error.empty()) error = ReadXmlBool(root, "invertLook", read.invertLook);
    if (error.empty()) error = ReadXmlBool(root, "captions", read.captions);
    if (error.empty()) error = ReadXmlFloat(root, "textSize", read.textSize);
    if (error.empty()) settings = read;
    return error;
}

}  // namespace encore

/*
 * Converts GameData to and from its XML text and keeps the music volume within what the game can
 * play. Writing corrects a copy of the volume; reading checks only that the document is well
 * formed and its values parse, and leaves the range to the caller, as DataManager does with
 * FixMusicVolume after a load.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "engine/reflect/TypeRegistry.h"
#include "game/core/ValueText.h"
#include "game/core/XmlText.h"

namespace encore {

std::string FixMusicVolume(float& volume) {
    const float was = volume;
    // Tested before clamping, so infinity becomes the default 0.7 and not 1. Finite values go to
    // the nearer end: 1.5 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(volume))
        volume = GameData::Audio{}.musicVolume;
    else
        volume = std::clamp(volume, 0.0f, 1.0f);
    // NaN compares unequal to everything, so a replaced NaN gets past this line and is reported.
    if (volume == was) return {};
    const char* what = std::isfinite(was) ? "is outside 0 to 1" : "is not a finite number";
    return "musicVolume " + FloatText(was) + " " + what + ", using " + FloatText(volume);
}

void GameData::Audio::Reflect(engine::TypeInfo<Audio>& t) {
    t.Field("musicVolume", &Audio::musicVolume);
}

void GameData::Reflect(engine::TypeInfo<GameData>& t) {
    t.Field("audio", &GameData::audio).Field("isTutorialFinished", &GameData::isTutorialFinished);
}

std::string WriteGameDataXml(const GameData& data) {
    // A copy, because data is const and FixMusicVolume changes its argument.
    float volume = data.audio.musicVolume;
    FixMusicVolume(volume);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("GameData");
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    root.append_child("audio").append_child("musicVolume").text().set(FloatText(volume).c_str());
    root.append_child("isTutorialFinished").text().set(data.isTutorialFinished ? "true" : "false");
    std::string text = XmlText(doc, pugi::format_indent | pugi::format_write_bom);
    if (!text.empty() && text.back() == '\n') text.pop_back();  // the document ends at its last tag
    return text;
}

std::string ReadGameDataXml(std::string_view text, GameData& data) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // Starts out with the defaults, which is what a missing element keeps.
    GameData read;
    std::string error = XmlRoot(doc, text, "GameData", root);
    if (error.empty())
        error = ReadXmlFloat(root.child("audio"), "musicVolume", read.audio.musicVolume);
    if (error.empty()) error = ReadXmlBool(root, "isTutorialFinished", read.isTutorialFinished);
    // Each step runs only if none before it failed, so data is replaced whole or not at all.
    if (error.empty()) data = read;
    return error;
}

}  // namespace encore

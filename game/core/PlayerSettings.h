// The player's own settings, kept apart from the save: how fast a drag turns
// the view and whether it tilts inverted, and whether performances are
// captioned. With the XML form of their file, Settings.xml.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeInfo;
}

namespace encore {

struct PlayerSettings {
    /// The slowest and fastest look the settings offer, as multiples of the
    /// designed one (a 100 px drag turns 100 degrees at 1). The slowest is for
    /// a dense phone screen, where a millimetre of drag is many pixels.
    static constexpr float kMinLookSensitivity = 0.05f;
    static constexpr float kMaxLookSensitivity = 2.0f;

    float lookSensitivity = 1.0f;  ///< a multiple of the designed look speed
    bool invertLook = false;       ///< a drag upwards tilts the view down
    bool captions = true;          ///< a caption names who performs what

    static void Reflect(engine::TypeInfo<PlayerSettings>& t);
};

/// Makes a look sensitivity one the settings offer: a value that is not a
/// finite number becomes the default, one outside the range the nearer end.
/// Returns "" when it was good already, otherwise a phrase saying what it was
/// and what it became.
std::string FixLookSensitivity(float& sensitivity);

/// The settings document: the XML declaration and <Settings> with one element
/// a setting, two-space indent. The sensitivity is written as
/// FixLookSensitivity leaves it.
std::string WritePlayerSettingsXml(const PlayerSettings& settings);
/// Reads a settings document. Elements are matched by name; missing ones keep
/// their defaults and unknown ones are skipped. Returns nothing (and says why
/// in `error`) when the text is not XML, holds no Settings or has a bad value.
std::optional<PlayerSettings> ReadPlayerSettingsXml(std::string_view text, std::string& error);

}  // namespace encore

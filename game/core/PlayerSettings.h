// The player's own settings, kept apart from the save: how fast a drag turns
// the view and whether it tilts inverted, whether performances are captioned
// and how large the text is. With the XML form of their file, Settings.xml.
#pragma once

#include <array>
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
    /// The text sizes the settings offer, as multiples of the designed size, smallest first.
    static constexpr std::array<float, 3> kTextSizes{1.0f, 1.25f, 1.5f};

    float lookSensitivity = 1.0f;  ///< a multiple of the designed look speed
    bool invertLook = false;       ///< a drag upwards tilts the view down
    bool captions = true;          ///< a caption names who performs what
    float textSize = 1.0f;         ///< every text on the canvases at this multiple of its size

    static void Reflect(engine::TypeInfo<PlayerSettings>& t);
};

/// Makes a look sensitivity one the settings offer: a value that is not a
/// finite number becomes the default, one outside the range the nearer end.
/// Returns "" when it was good already, otherwise a phrase saying what it was
/// and what it became.
std::string FixLookSensitivity(float& sensitivity);

/// Makes a text size one of kTextSizes: the nearest (1 for a value that is
/// not a finite number). Returns "" when it was one already, otherwise a
/// phrase saying what it was and what it became.
std::string FixTextSize(float& size);
/// The text size after `size` in kTextSizes, the smallest after the largest.
float NextTextSize(float size);

/// The settings document: the XML declaration and <Settings> with one element
/// a setting, two-space indent. The sensitivity and the text size are written
/// as FixLookSensitivity and FixTextSize leave them.
std::string WritePlayerSettingsXml(const PlayerSettings& settings);
/// Reads a settings document. Elements are matched by name; missing ones keep
/// their defaults and unknown ones are skipped. Returns "" with `settings`
/// read, or why (leaving `settings` as it was) when the text is not XML, holds
/// no Settings or has a bad value.
[[nodiscard]] std::string ReadPlayerSettingsXml(std::string_view text, PlayerSettings& settings);

}  // namespace encore

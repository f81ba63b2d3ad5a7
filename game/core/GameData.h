// The saved settings: the music volume and whether the first-run tutorial has
// been finished, with the XML form the save file keeps them in.
#pragma once

#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeInfo;
}

namespace encore {

struct GameData {
    struct Audio {
        float musicVolume = 0.7f;  ///< a fraction from 0 to 1
        static void Reflect(engine::TypeInfo<Audio>& t);
    };

    Audio audio;
    bool isTutorialFinished = false;

    static void Reflect(engine::TypeInfo<GameData>& t);
};

/// Makes a music volume one the game can play: a value that is not a finite number
/// becomes the default, one outside 0 to 1 the nearer end. Returns "" when it was
/// good already, otherwise a phrase saying what it was and what it became.
std::string FixMusicVolume(float& volume);

/// The save document, byte for byte: a UTF-8 byte-order mark, the XML
/// declaration, <GameData> with the xsi and xsd namespaces, two-space indent. The
/// volume is written as FixMusicVolume leaves it.
std::string WriteGameDataXml(const GameData& data);
/// Reads a save document. Elements are matched by name; missing ones keep
/// their defaults and unknown ones are skipped. Returns "" with `data` read, or
/// why (leaving `data` as it was) when the text is not XML, holds no GameData
/// or has a bad value.
[[nodiscard]] std::string ReadGameDataXml(std::string_view text, GameData& data);

}  // namespace encore

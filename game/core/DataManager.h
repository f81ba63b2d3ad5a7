// Owns the saved game data and the player's settings in memory and keeps each
// in its own XML file in the persistent data directory: GameData.xml (the
// music volume, the tutorial) and Settings.xml beside it (look, captions and
// text size).
// Both are read once when created and written whole, crash-safely, on request.
#pragma once

#include <string>

#include "engine/core/Callbacks.h"
#include "engine/reflect/EventList.h"
#include "game/core/GameData.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Singleton.h"

namespace encore {

class DataManager : public Singleton<DataManager> {
  public:
    /// Joined to the data directory as it stands, so it carries its separator.
    static constexpr const char* kSaveFileName = "/GameData.xml";
    static constexpr const char* kSettingsFileName = "/Settings.xml";

    GameData gameDataSave;
    bool hasLoaded = false;
    /// Run the first time a save fails (a read-only data folder, a full disk),
    /// once a run, so the player learns the change will not last.
    engine::EventList onSaveFailed;
    /// Look and captions; read by the camera look and the captions every frame,
    /// so a change applies at once. The text size is handed to the canvases
    /// (ApplicationState::textScale) when read and by StoreTextSize.
    PlayerSettings settings;
    /// Called with the volume after StoreMusicVolume saved it, so every slider
    /// that shows it (and the level's audio) follows.
    engine::Callbacks<float> musicVolumeStored;

    /// Writes the settings crash-safely: a temporary file of its own in the same
    /// folder, flushed and synced, then renamed over the old file (through a link,
    /// over its target), under a lock beside the file that a second running copy
    /// of the game waits for briefly; past that wait the save is skipped.
    void SaveData();
    /// Reads the save file into gameDataSave. A file that cannot be read is
    /// moved aside and the defaults are used; a volume the game cannot play is
    /// put right (see FixMusicVolume) with a log line.
    void LoadData();
    void DeleteSaveFile();
    bool SaveFileExists() const;
    /// The save file; without a data folder ("" in the application) there is
    /// none, nothing is read and SaveData keeps the settings in memory only.
    std::string SavePath() const { return saveDirectory + kSaveFileName; }
    /// Sets the music volume (a fraction from 0 to 1), saves, then tells the listeners.
    void StoreMusicVolume(float volume);

    /// Writes the player settings to their own file, the same crash-safe way as SaveData.
    void SaveSettings();
    /// Reads the settings file into settings. A file that cannot be read is
    /// moved aside and the defaults are used; a sensitivity out of range or a
    /// text size not offered is put right (see FixLookSensitivity,
    /// FixTextSize) with a log line.
    void LoadSettings();
    /// Sets the text size (put right as FixTextSize says), makes every canvas
    /// label that size at once and saves the settings.
    void StoreTextSize(float size);
    bool SettingsFileExists() const;
    std::string SettingsPath() const { return saveDirectory + kSettingsFileName; }

    static void Reflect(engine::TypeInfo<DataManager>& t);

  protected:
    void Awake() override;

  private:
    void MoveAside(const std::string& reason);
    /// Hands the settings' text size to the canvases.
    void ApplyTextSize() const;
    std::string saveDirectory;
    void TellSaveFailed();
    /// True, after telling the player once, when there is no data folder to save in.
    bool NoDataFolder();

    bool toldSaveFailed = false;
};

}  // namespace encore

// Owns the saved settings in memory and keeps them in an XML file in the
// persistent data directory. Read once when created; written whole by SaveData.
#pragma once

#include <string>

#include "engine/reflect/EventList.h"
#include "game/core/GameData.h"
#include "game/core/Singleton.h"

namespace encore {

class DataManager : public Singleton<DataManager> {
  public:
    /// Joined to the data directory as it stands, so it carries its separator.
    static constexpr const char* kSaveFileName = "/GameData.xml";

    GameData gameDataSave;
    bool hasLoaded = false;
    /// Run the first time a save fails (a read-only data folder, a full disk),
    /// once a run, so the player learns the change will not last.
    engine::EventList onSaveFailed;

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
    std::string SavePath() const { return saveDirectory + kSaveFileName; }

    static void Reflect(engine::TypeInfo<DataManager>& t);

  protected:
    void Awake() override;

  private:
    void MoveAside(const std::string& reason);
    std::string saveDirectory;
    bool toldSaveFailed = false;
};

}  // namespace encore

/*
 * Keeps two records, gameDataSave and settings, each with its own file and its own load and save.
 * Awake sets saveDirectory before looking for either file, because the paths and existence checks
 * are built from it; while it is empty, loads return at once and saves only change memory. Loads
 * parse into a local record and replace the live one only on success, while an unusable file is
 * moved aside and defaults take over. Saves correct the values in memory, then write, and a failed
 * one ends in TellSaveFailed.
 */
#include "game/core/DataManager.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/core/SafeFile.h"

namespace encore {
namespace fs = std::filesystem;
using engine::Log;

void DataManager::Reflect(engine::TypeInfo<DataManager>& t) {
    t.State("gameDataSave", &DataManager::gameDataSave)
        .State("hasLoaded", &DataManager::hasLoaded)
        .State("settings", &DataManager::settings)
        .State("saveDirectory", &DataManager::saveDirectory)
        .Field("onSaveFailed", &DataManager::onSaveFailed)
        .State("toldSaveFailed", &DataManager::toldSaveFailed)
        .ReadOnly("musicVolumeStored",
                  [](const DataManager& d) { return static_cast<int>(d.musicVolumeStored.size()); })
        .Operation("SaveData", &DataManager::SaveData)
        .Operation("LoadData", &DataManager::LoadData)
        .Operation("SaveSettings", &DataManager::SaveSettings)
        .Operation("LoadSettings", &DataManager::LoadSettings)
        .Operation("StoreTextSize", &DataManager::StoreTextSize)
        .Operation("SettingsFileExists", &DataManager::SettingsFileExists)
        .Operation("DeleteSaveFile", &DataManager::DeleteSaveFile)
        .Operation("SaveFileExists", &DataManager::SaveFileExists);
}

void DataManager::Awake() {
    Singleton::Awake();
    saveDirectory = engine::Application().persistentDataPath;
    // The existence check picks between file and defaults, so a first run starts from GameData()
    // without the log line LoadData writes for a missing file.
    if (SaveFileExists())
        LoadData();
    else
        gameDataSave = GameData();
    // Loading applies the stored text size; without a file the default is in force.
    if (SettingsFileExists())
        LoadSettings();
    else
        ApplyTextSize();
}

void DataManager::ApplyTextSize() const {
    engine::Application().textScale = settings.textSize;
}

void DataManager::StoreTextSize(float size) {
    // The size is corrected before it is stored, so the canvases and the file both get the
    // corrected one.
    if (std::string fixed = FixTextSize(size); !fixed.empty())
        Log::Warningf("DataManager: {}", fixed);
    settings.textSize = size;
    // Applied before saving, so the new size shows even when the write fails.
    ApplyTextSize();
    SaveSettings();
}

bool DataManager::SaveFileExists() const {
    if (saveDirectory.empty()) return false;
    // With an error_code the filesystem call does not throw: a path that cannot be examined counts
    // as no file.
    std::error_code ec;
    return fs::is_regular_file(SavePath(), ec);
}

void DataManager::TellSaveFailed() {
    // Once a run: the player needs to know the change will not last, not every time.
    if (toldSaveFailed) return;
    // Set before the listeners run, so one that triggers another failing save does not call them
    // all again.
    toldSaveFailed = true;
    onSaveFailed.Invoke();
}

bool DataManager::NoDataFolder() {
    // The engine said so in its one line at start; the player learns once, as
    // for a failed save, that changes will not last.
    if (!saveDirectory.empty()) return false;
    TellSaveFailed();
    return true;
}

void DataManager::SaveData() {
    // Runs ahead of the folder check, so the volume in memory is put right even when there is
    // nowhere to write it.
    if (std::string fixed = FixMusicVolume(gameDataSave.audio.musicVolume); !fixed.empty())
        Log::Warningf("DataManager: {} before saving", fixed);
    if (NoDataFolder()) return;
    std::string error = WriteFileSafely(SavePath(), WriteGameDataXml(gameDataSave));
    if (!error.empty()) {
        Log::Errorf("DataManager: settings not saved, the old file stays: {}", error);
        TellSaveFailed();
        return;
    }
    Log::Infof("DataManager: saved the settings to {}", SavePath());
}

void DataManager::LoadData() {
    if (saveDirectory.empty()) return;
    const std::string path = SavePath();
    // A missing file is not an error: gameDataSave keeps what it held.
    if (!SaveFileExists()) {
        Log::Infof("DataManager: no save file at {}", path);
        return;
    }
    std::string text;
    if (!ReadWholeFile(path, text)) {
        MoveAside("it cannot be read");
        return;
    }
    // Parsed into a local, so the live data is untouched until the whole document has been read
    // and its volume checked.
    GameData data;
    if (std::string error = ReadGameDataXml(text, data); !error.empty()) {
        MoveAside(error);
        return;
    }
    if (std::string fixed = FixMusicVolume(data.audio.musicVolume); !fixed.empty())
        Log::Warningf("DataManager: {}: {}", path, fixed);
    gameDataSave = data;
    hasLoaded = true;
    Log::Infof("DataManager: loaded the settings from {}", path);
}

// Gets the unusable file out of the way so that the next save does not overwrite it. The defaults
// are taken whether or not the move worked; an empty result from MoveFileAside means it did not,
// and the log line says which.
void DataManager::MoveAside(const std::string& reason) {
    const std::string path = SavePath();
    const std::string aside = MoveFileAside(path);
    gameDataSave = GameData();
    Log::Errorf("DataManager: {} is unusable ({}); {} and using the default settings", path, reason,
                aside.empty() ? "could not move it aside" : "moved it to " + aside);
}

void DataManager::StoreMusicVolume(float volume) {
    gameDataSave.audio.musicVolume = volume;
    SaveData();
    // Reads the field again instead of passing the argument, because SaveData may have corrected
    // it: storing 1.4 leaves 1.0 in the field, and 1.0 is what the listeners get. They are called
    // even if the write failed, since the volume in memory has changed anyway.
    musicVolumeStored.Invoke(gameDataSave.audio.musicVolume);
}

bool DataManager::SettingsFileExists() const {
    if (saveDirectory.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(SettingsPath(), ec);
}

void DataManager::SaveSettings() {
    if (std::string fixed = FixLookSensitivity(settings.lookSensitivity); !fixed.empty())
        Log::Warningf("DataManager: {} before saving", fixed);
    if (std::string fixed = FixTextSize(settings.textSize); !fixed.empty()) {
        Log::Warningf("DataManager: {} before saving", fixed);
        // The canvases may still be using the rejected size, so the corrected one is handed to
        // them before writing.
        ApplyTextSize();
    }
    if (NoDataFolder()) return;
    std::string error = WriteFileSafely(SettingsPath(), WritePlayerSettingsXml(settings));
    if (!error.empty()) {
        Log::Errorf("DataManager: player settings not saved, the old file stays: {}", error);
        TellSaveFailed();
        return;
    }
    Log::Infof("DataManager: saved the player settings to {}", SettingsPath());
}

void DataManager::LoadSettings() {
    if (saveDirectory.empty()) return;
    const std::string path = SettingsPath();
    if (!SettingsFileExists()) {
        Log::Infof("DataManager: no settings file at {}", path);
        return;
    }
    std::string text, error;
    PlayerSettings read;
    // An unreadable file and a malformed one both end up as text in error, so the single branch
    // below handles them alike.
    if (!ReadWholeFile(path, text))
        error = "it cannot be read";
    else
        error = ReadPlayerSettingsXml(text, read);
    if (!error.empty()) {
        const std::string aside = MoveFileAside(path);
        settings = PlayerSettings();
        // Falling back to defaults changes the text size too, so the canvases have to be told here
        // as well.
        ApplyTextSize();
        Log::Errorf("DataManager: {} is unusable ({}); {} and using the default player settings",
                    path, error,
                    aside.empty() ? "could not move it aside" : "moved it to " + aside);
        return;
    }
    if (std::string fixed = FixLookSensitivity(read.lookSensitivity); !fixed.empty())
        Log::Warningf("DataManager: {}: {}", path, fixed);
    if (std::string fixed = FixTextSize(read.textSize); !fixed.empty())
        Log::Warningf("DataManager: {}: {}", path, fixed);
    settings = read;
    // Has to follow the assignment, because ApplyTextSize takes the size from settings.
    ApplyTextSize();
    Log::Infof("DataManager: loaded the player settings from {}", path);
}

void DataManager::DeleteSaveFile() {
    // Only the file is deleted; gameDataSave keeps its values, so a later SaveData writes the file
    // again.
    if (!SaveFileExists()) return;
    std::error_code ec;
    if (!fs::remove(SavePath(), ec)) {
        Log::Errorf("DataManager: cannot delete {}: {}", SavePath(), ec.message());
        return;
    }
    Log::Infof("DataManager: deleted the save file {}", SavePath());
    engine::PersistDataFolder();
}

}  // namespace encore

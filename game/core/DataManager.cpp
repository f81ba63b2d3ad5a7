#include "game/core/DataManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {
namespace fs = std::filesystem;
using engine::Debug;

namespace {

std::string Errno() {
    return std::strerror(errno);
}

// Writes `text` to `path` through a temporary file in the same folder, so a
// crash or power loss leaves either the old file or the new one, never half.
[[nodiscard]] std::string WriteAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp + ": " + Errno();
    std::string error;
    size_t written = 0;
    while (written < text.size() && error.empty()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno != EINTR) error = "cannot write " + temp + ": " + Errno();
        if (n > 0) written += static_cast<size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = "cannot sync " + temp + ": " + Errno();
    if (::close(fd) != 0 && error.empty()) error = "cannot close " + temp + ": " + Errno();
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = "cannot replace " + path + ": " + Errno();
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // Best effort: make the rename itself durable.
    std::string folder = fs::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

void DataManager::Reflect(engine::TypeInfo<DataManager>& t) {
    t.State("gameDataSave", &DataManager::gameDataSave)
        .State("hasLoaded", &DataManager::hasLoaded)
        .State("saveDirectory", &DataManager::saveDirectory)
        .Operation("SaveData", &DataManager::SaveData)
        .Operation("LoadData", &DataManager::LoadData)
        .Operation("DeleteSaveFile", &DataManager::DeleteSaveFile)
        .Operation("SaveFileExists", &DataManager::SaveFileExists);
}

void DataManager::Awake() {
    Singleton::Awake();
    saveDirectory = engine::Application().persistentDataPath;
    if (SaveFileExists())
        LoadData();
    else
        gameDataSave = GameData();
}

bool DataManager::SaveFileExists() const {
    std::error_code ec;
    return fs::is_regular_file(SavePath(), ec);
}

void DataManager::SaveData() {
    std::string error = WriteAtomically(SavePath(), WriteGameDataXml(gameDataSave));
    if (!error.empty()) {
        Debug::Errorf("DataManager: settings not saved, the old file stays: {}", error);
        return;
    }
    Debug::Logf("DataManager: saved the settings to {}", SavePath());
}

void DataManager::LoadData() {
    const std::string path = SavePath();
    if (!SaveFileExists()) {
        Debug::Logf("DataManager: no save file at {}", path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        MoveAside("it cannot be read");
        return;
    }
    std::string error;
    std::optional<GameData> data = ReadGameDataXml(text.str(), error);
    if (!data) {
        MoveAside(error);
        return;
    }
    gameDataSave = *data;
    hasLoaded = true;
    Debug::Logf("DataManager: loaded the settings from {}", path);
}

void DataManager::MoveAside(const std::string& reason) {
    const std::string path = SavePath();
    std::string aside = path + ".bad";
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".bad" + std::to_string(n);
    fs::rename(path, aside, ec);
    gameDataSave = GameData();
    Debug::Errorf("DataManager: {} is unusable ({}); {} and using the default settings", path,
                  reason, ec ? "could not move it aside" : "moved it to " + aside);
}

void DataManager::DeleteSaveFile() {
    if (!SaveFileExists()) return;
    std::error_code ec;
    if (!fs::remove(SavePath(), ec)) {
        Debug::Errorf("DataManager: cannot delete {}: {}", SavePath(), ec.message());
        return;
    }
    Debug::Logf("DataManager: deleted the save file {}", SavePath());
}

}  // namespace encore

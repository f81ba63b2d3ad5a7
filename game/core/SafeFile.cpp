#include "game/core/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/Application.h"

namespace encore {
namespace fs = std::filesystem;

namespace {

// Temporary files are the file's name, this mark and six random characters.
constexpr const char* kTempMark = ".tmp";
constexpr size_t kTempRandom = 6;
// How long a write waits for another copy of the game to finish its own.
constexpr auto kLockWait = std::chrono::milliseconds(500);

std::string Errno() {
    return std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// The file a save at `path` really replaces: the end of a chain of symbolic
// links (a relative target counts from its link's folder), else `path` itself.
fs::path FollowLinks(fs::path path) {
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hop) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Takes the advisory lock on `<file>.lock`, waiting a little for another copy of
// the game that holds it. The lock file stays: removing it would let a copy
// that waits on the old one write at the same time as one that made a new one.
[[nodiscard]] std::string LockBeside(const std::string& file, FileHandle& lock) {
    const std::string name = file + ".lock";
    lock.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd < 0) return "cannot open " + name + ": " + Errno();
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return "cannot lock " + name + ": " + Errno();
        if (std::chrono::steady_clock::now() >= giveUp)
            return "another copy of the game is saving " + file;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

// Temporary files of saves that never finished (the game was killed): with the
// lock held no other save is under way, so every one left is stale.
void RemoveLeftovers(const fs::path& file) {
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTempRandom && name.rfind(prefix, 0) == 0)
            fs::remove(entry.path(), ec);
    }
}

// The permissions the new file gets: those of the file it replaces, or what a
// newly made file would get.
mode_t ModeFor(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

}  // namespace

std::string WriteFileSafely(const std::string& path, const std::string& text) {
    const fs::path target = FollowLinks(path);
    const std::string file = target.string();
    FileHandle lock;
    if (std::string error = LockBeside(file, lock); !error.empty()) return error;
    RemoveLeftovers(target);

    std::string temp = file + kTempMark + std::string(kTempRandom, 'X');
    FileHandle out;
    out.fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out.fd < 0) return "cannot create a temporary file beside " + file + ": " + Errno();
    std::string error;
    if (::fchmod(out.fd, ModeFor(file)) != 0)
        error = "cannot set the mode of " + temp + ": " + Errno();
    size_t written = 0;
    while (written < text.size() && error.empty()) {
        ssize_t n = ::write(out.fd, text.data() + written, text.size() - written);
        if (n < 0 && errno != EINTR) error = "cannot write " + temp + ": " + Errno();
        if (n > 0) written += static_cast<size_t>(n);
    }
    if (error.empty() && ::fsync(out.fd) != 0) error = "cannot sync " + temp + ": " + Errno();
    if (::close(std::exchange(out.fd, -1)) != 0 && error.empty())
        error = "cannot close " + temp + ": " + Errno();
    if (error.empty() && std::rename(temp.c_str(), file.c_str()) != 0)
        error = "cannot replace " + file + ": " + Errno();
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // Best effort: make the rename itself durable.
    std::string folder = target.parent_path().string();
    FileHandle dir;
    dir.fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
    // A browser page keeps the folder in memory until it is copied to its storage.
    engine::PersistDataFolder();
    return {};
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    if (in) read << in.rdbuf();
    if (!in) return false;
    text = read.str();
    return true;
}

std::string MoveFileAside(const std::string& path) {
    std::string aside = path + ".bad";
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".bad" + std::to_string(n);
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

}  // namespace encore

// The log's file: appended across runs and started afresh at a size, the old
// one kept beside it (spdlog's rotating sink: encore.log -> encore.1.log), with
// a run of one repeated line written once and then "... repeated N times" when
// the run ends or the file closes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class LogFolding;

class LogFile {
  public:
    /// Opens `path` for appending; `isOpen()` says whether that worked (a
    /// folder that is not there is not made).
    LogFile(std::string path, size_t rotateBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return sink != nullptr; }
    const std::string& path() const { return filePath; }
    /// Where the previous file is kept: "encore.log" keeps "encore.1.log".
    static std::string PreviousPath(const std::string& path);

    /// Writes one line (without its newline).
    void Write(std::string_view line);
    /// Ends a pending run and closes the file.
    void Close();

  private:
    std::string filePath;
    std::shared_ptr<LogFolding> sink;
};

}  // namespace engine

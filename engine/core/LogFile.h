// The log's file: appended across runs, started afresh at a size (the old one
// kept as `<path>.1`), with a run of one repeated line written once and then
// "... repeated N times" when the run ends or the file closes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class LogFile {
  public:
    /// Opens `path` for appending; `isOpen()` says whether that worked.
    LogFile(std::string path, size_t rotateBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file != nullptr; }
    const std::string& path() const { return filePath; }

    /// Writes one line (without its newline).
    void Write(std::string_view line);
    /// Ends a pending run and closes the file.
    void Close();

  private:
    void EndRun();
    void Emit(std::string_view text);
    void Rotate();

    std::string filePath;
    size_t rotateBytes;
    std::FILE* file = nullptr;
    size_t size = 0;
    std::string lastLine;
    bool hasLastLine = false;
    size_t repeats = 0;  ///< copies of lastLine held back since it was written
};

}  // namespace engine

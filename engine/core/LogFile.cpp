#include "engine/core/LogFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace engine {

LogFile::LogFile(std::string path, size_t rotateAt)
    : filePath(std::move(path)), rotateBytes(rotateAt) {
    file = std::fopen(filePath.c_str(), "a");
    if (!file) return;
    // The file carries on from earlier runs, so its size counts towards the limit.
    std::fseek(file, 0, SEEK_END);
    long at = std::ftell(file);
    size = at > 0 ? static_cast<size_t>(at) : 0;
}

LogFile::~LogFile() {
    Close();
}

void LogFile::Write(std::string_view line) {
    if (!file) return;
    if (hasLastLine && line == lastLine) {
        ++repeats;
        return;
    }
    EndRun();
    // A line that would take the file past the limit starts a fresh one, so a
    // file ends at most a repeat note past the limit (a single line longer
    // than the limit gets a file of its own).
    if (size > 0 && size + line.size() + 1 > rotateBytes) Rotate();
    Emit(line);
    lastLine.assign(line);
    hasLastLine = true;
}

void LogFile::Close() {
    if (!file) return;
    EndRun();
    std::fclose(file);
    file = nullptr;
    hasLastLine = false;
}

void LogFile::EndRun() {
    if (repeats == 0) return;
    Emit(fmt::format("... repeated {} {}", repeats, repeats == 1 ? "time" : "times"));
    repeats = 0;
}

void LogFile::Emit(std::string_view text) {
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    // Flushed per line: the file is what is left to read after a crash.
    std::fflush(file);
    size += text.size() + 1;
}

void LogFile::Rotate() {
    std::fclose(file);
    std::error_code ec;
    std::filesystem::rename(filePath, filePath + ".1", ec);
    // Opened afresh even when the old file could not be kept: losing the old
    // lines is better than a file that grows without end.
    file = std::fopen(filePath.c_str(), "w");
    size = 0;
}

}  // namespace engine

#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <iterator>
#include <memory>
#include <ostream>

#include "engine/core/LogFile.h"

namespace engine {
namespace {

// The capture keeps a bounded tail so a long run does not grow without end.
constexpr size_t kMaxCaptured = 20000;

struct LogState {
    std::deque<LogLine> captured;
    bool echo = true;
    std::unique_ptr<LogFile> file;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void PrintTo(const LogLine& line, std::ostream* out) {
    *out << LevelName(line.level) << ": " << line.text;
}

void Debug::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) s.file->Write(line);
    s.captured.push_back(LogLine{level, std::string(line)});
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();
}

std::vector<LogLine> Debug::TakeLines() {
    LogState& s = State();
    std::vector<LogLine> lines(std::make_move_iterator(s.captured.begin()),
                               std::make_move_iterator(s.captured.end()));
    s.captured.clear();
    return lines;
}

void Debug::SetEcho(bool echo) {
    State().echo = echo;
}

void Debug::SetFile(const std::string& path, size_t rotateBytes) {
    LogState& s = State();
    s.file.reset();
    if (path.empty()) return;
    s.file = std::make_unique<LogFile>(path, rotateBytes);
    if (!s.file->isOpen()) {
        s.file.reset();
        Warning("Log: cannot open log file " + path);
    }
}

}  // namespace engine

#include "engine/core/Log.h"

#include <SDL_log.h>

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

SDL_LogPriority SdlPriority(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return SDL_LOG_PRIORITY_INFO;
        case LogLevel::Warning:
            return SDL_LOG_PRIORITY_WARN;
        case LogLevel::Error:
            return SDL_LOG_PRIORITY_ERROR;
    }
    return SDL_LOG_PRIORITY_INFO;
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

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        // SDL puts the line where the platform keeps logs: standard error on a
        // desktop (after "INFO: ", "WARN: " or "ERROR: "), logcat on a phone,
        // the console in a browser.
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, SdlPriority(level), "%.*s",
                       static_cast<int>(line.size()), line.data());
    }
    if (s.file) s.file->Write(line);
    s.captured.push_back(LogLine{level, std::string(line)});
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();
}

std::vector<LogLine> Log::TakeLines() {
    LogState& s = State();
    std::vector<LogLine> lines(std::make_move_iterator(s.captured.begin()),
                               std::make_move_iterator(s.captured.end()));
    s.captured.clear();
    return lines;
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

void Log::SetFile(const std::string& path, size_t rotateBytes) {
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

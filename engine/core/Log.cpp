#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

// The capture keeps a bounded tail so a long run does not grow without end.
constexpr size_t kMaxCaptured = 20000;

struct LogState {
    std::deque<std::string> captured;
    bool echo = true;
    std::FILE* file = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Debug::Log(std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    s.captured.emplace_back(line);
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();
}

std::vector<std::string> Debug::TakeLines() {
    LogState& s = State();
    std::vector<std::string> lines(s.captured.begin(), s.captured.end());
    s.captured.clear();
    return lines;
}

void Debug::SetEcho(bool echo) {
    State().echo = echo;
}

void Debug::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file) Log("Log: cannot open log file " + path);
}

}  // namespace engine

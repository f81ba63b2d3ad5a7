// The debug log: plain lines to SDL's log (standard error on a desktop, the
// console in a browser, logcat on a phone), to a log file, and into a
// capture buffer that automation and tests read back. Every line has a level,
// so a reader can tell a refusal or a failure from a notice without reading
// its words.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

/// The size at which the log file starts afresh (1 MiB).
constexpr size_t kLogFileRotateBytes = 1024 * 1024;

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error": the name automation prints.
std::string_view LevelName(LogLevel level);

/// One captured line: its level and its text as written.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

/// Prints as `warning: text`, for test failure messages.
void PrintTo(const LogLine& line, std::ostream* out);

class Log {
  public:
    /// A notice: something happened as it should.
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    /// Something is missing or odd and the game works around it.
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    /// A file, value or call was refused, or an operation failed.
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    template <class... Args>
    static void Infof(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warningf(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Errorf(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Lines written since the last call, oldest first, each with its level.
    static std::vector<LogLine> TakeLines();
    /// Whether lines also go to SDL's log, standard error on a desktop (on by default).
    static void SetEcho(bool echo);
    /// Also appends every line to this file, rotated at `rotateBytes` and with
    /// runs of one line folded (see LogFile); an empty path closes it.
    static void SetFile(const std::string& path, size_t rotateBytes = kLogFileRotateBytes);
};

}  // namespace engine

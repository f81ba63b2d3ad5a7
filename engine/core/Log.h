// The debug log: plain lines to standard error, to a log file, and into a
// capture buffer that automation and tests read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

class Debug {
  public:
    /// Writes one line to the log.
    static void Log(std::string_view line);

    template <class... Args>
    static void Logf(fmt::format_string<Args...> format, Args&&... args) {
        Log(fmt::format(format, std::forward<Args>(args)...));
    }

    /// Lines written since the last call, oldest first.
    static std::vector<std::string> TakeLines();
    /// Whether lines also go to standard error (on by default).
    static void SetEcho(bool echo);
    /// Also appends every line to this file; an empty path closes it.
    static void SetFile(const std::string& path);
};

}  // namespace engine

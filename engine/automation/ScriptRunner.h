// Runs automation scripts against the running game, one command per line:
// advance frames or seconds, read and set fields, call operations, list
// scenes and objects, read the debug log. Each query prints one JSON line.
// docs/automation.md is the manual.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Engine;

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, std::ostream& out);

    /// Runs every line of `in`; returns the exit code (0 at the end or on quit,
    /// 2 after a line that cannot run, which also prints {"error": ...}).
    int Run(std::istream& in);
    /// Runs one line; false when the script must stop.
    bool RunLine(std::string_view line);
    int exitCode() const { return code; }

  private:
    void Frames(std::string_view args);
    void Wait(std::string_view args);
    void Find(std::string_view args);
    void Get(std::string_view args);
    void Set(std::string_view args);
    void Call(std::string_view args);
    void Print(const std::string& jsonLine);

    Engine& engine;
    std::ostream& out;
    int code = 0;
};

}  // namespace engine

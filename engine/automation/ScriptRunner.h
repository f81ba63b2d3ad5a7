// Runs automation scripts against the running game, one command per line:
// advance frames or seconds, read and set fields, call operations, list
// scenes and objects, read the debug log. Each query prints one JSON line.
// docs/automation.md is the manual.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/automation/AutomationCommands.h"

namespace engine {

class Engine;

/// How much one line may ask for: more than any test means, less than forever.
struct ScriptLimits {
    long long frames = 10'000'000;  ///< per `frames` line: about 46 hours at 60 frames a second
    double seconds = 86400.0;       ///< per `wait` line: one day of game time
};

class ScriptRunner {
  public:
    /// Runs the script's own commands and those of `commands`, which must
    /// outlive the runner.
    ScriptRunner(Engine& engine, const AutomationCommands& commands, std::ostream& out,
                 ScriptLimits limits = {});
    ScriptRunner(Engine&, AutomationCommands&&, std::ostream&, ScriptLimits = {}) = delete;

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
    /// Prints {"error": ...} for the line and stops the script; returns false.
    bool Fail(const std::string& message, std::string_view line);

    Engine& engine;
    const AutomationCommands& commands;
    std::ostream& out;
    ScriptLimits limits;
    int code = 0;
};

}  // namespace engine

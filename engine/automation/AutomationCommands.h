// Where the automation commands beyond the script runner's own come from:
// one call adds them all to Engine::automationCommands before a script runs.
// Each command finds the facility it works at the moment it runs, so the
// facilities know nothing of automation.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Engine;

/// Adds the input (`touch`, `key`, `focus`), UI (`tap`, `slider`,
/// `joystick`) and media (`audio`, `ads`, `screenshot`) commands.
void RegisterAutomationCommands(Engine& engine);

/// A command's body: the rest of the line in, the JSON to print (or nothing)
/// out; a bad line throws std::runtime_error.
using EngineCommand = std::optional<std::string> (*)(Engine& engine, std::string_view args);

/// Adds commands by name, each bound to `engine`.
void AddCommands(Engine& engine,
                 std::initializer_list<std::pair<const char*, EngineCommand>> commands);

}  // namespace engine

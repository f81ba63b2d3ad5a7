// The automation commands beyond the script runner's own, and where they come
// from: one call fills a table with them all before a script runs. The table
// belongs to whoever runs the script; each command finds the facility it works
// at the moment it runs, so neither the facilities nor the Engine know of it.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Engine;

/// A command as the script runner calls it: given the rest of the line, the
/// JSON to print (nothing for commands that print nothing); a bad line throws
/// std::runtime_error.
using AutomationCommand = std::function<std::optional<std::string>(std::string_view args)>;
/// The commands by name.
using AutomationCommands = std::map<std::string, AutomationCommand, std::less<>>;

/// Adds the input (`touch`, `key`, `focus`), UI (`tap`, `slider`,
/// `joystick`) and media (`audio`, `ads`, `screenshot`) commands, each bound
/// to `engine`, which must outlive them.
void RegisterAutomationCommands(Engine& engine, AutomationCommands& commands);

/// A command's body: the rest of the line in, the JSON to print (or nothing)
/// out; a bad line throws std::runtime_error.
using EngineCommand = std::optional<std::string> (*)(Engine& engine, std::string_view args);

/// Adds commands by name to `table`, each bound to `engine`.
void AddCommands(Engine& engine, AutomationCommands& table,
                 std::initializer_list<std::pair<const char*, EngineCommand>> commands);

}  // namespace engine

/*
 * Fills a command table from the input, UI and media groups, and offers AddCommands to wrap plain
 * functions as table entries.
 */
#include "engine/automation/AutomationCommands.h"

#include "engine/Engine.h"
#include "engine/automation/InputCommands.h"
#include "engine/automation/MediaCommands.h"
#include "engine/automation/UiCommands.h"

namespace engine {

void RegisterAutomationCommands(Engine& engine, AutomationCommands& commands) {
    RegisterInputCommands(engine, commands);
    RegisterUiCommands(engine, commands);
    RegisterMediaCommands(engine, commands);
}

void AddCommands(Engine& engine, AutomationCommands& table,
                 std::initializer_list<std::pair<const char*, EngineCommand>> commands) {
    // The function pointer is copied, the engine held by reference. A name already present is
    // replaced.
    for (const auto& entry : commands)
        table[entry.first] = [&engine, command = entry.second](std::string_view args) {
            return command(engine, args);
        };
}

}  // namespace engine

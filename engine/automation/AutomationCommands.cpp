#include "engine/automation/AutomationCommands.h"

#include "engine/Engine.h"
#include "engine/automation/InputCommands.h"
#include "engine/automation/MediaCommands.h"
#include "engine/automation/UiCommands.h"

namespace engine {

void RegisterAutomationCommands(Engine& engine) {
    RegisterInputCommands(engine);
    RegisterUiCommands(engine);
    RegisterMediaCommands(engine);
}

void AddCommands(Engine& engine,
                 std::initializer_list<std::pair<const char*, EngineCommand>> commands) {
    for (const auto& entry : commands)
        engine.automationCommands[entry.first] = [&engine,
                                                  command = entry.second](std::string_view args) {
            return command(engine, args);
        };
}

}  // namespace engine

// The automation commands that stand in for the player's hands and the
// platform: `touch`, `key` and `focus` (docs/automation.md).
#pragma once

#include "engine/automation/AutomationCommands.h"

namespace engine {

class Engine;

void RegisterInputCommands(Engine& engine, AutomationCommands& commands);

}  // namespace engine
